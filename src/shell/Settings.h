// The one per-user setting, kept in the registry: whether the icon shows balloons.
#pragma once

// Reads the setting; on when it was never written or cannot be read.
bool ReadBalloonSetting();
// Writes the setting; the only thing the program writes to the registry.
void WriteBalloonSetting(bool on);
