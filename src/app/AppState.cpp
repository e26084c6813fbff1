// The one instance of AppState.
#include "shell/AppState.h"

AppState g_app;
