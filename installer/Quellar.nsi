; Quellar's setup: installs Quellar for the current user, without elevation, into the user's
; programs folder, with a Start-menu shortcut and, when asked, a shortcut in the user's Startup
; folder (the file that the Links dialog's "User Start Menu -> Programs -> Startup" box
; manages), and registers an uninstaller with Windows. Both run silently with /S.
;
; Built by scripts/make-setup.sh (which scripts/release.sh and the tests run), which passes:
;   VERSION  the version as the user reads it ("1.27")
;   TITLE    the product title ("Quellar v1.27"), the description of every shortcut
;   STAGE    a folder holding Quellar.exe, its icon Quellar.ico, README.txt and LICENCE.txt
;   OUTFILE  the setup exe to write
;
; Setup's own switches, besides NSIS's /S and /D=folder:
;   /STARTUP=1  start Quellar with Windows;  /STARTUP=0  do not.
; Without either, the choice starts as the Startup folder shows it: kept on an upgrade, off on
; a first install.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestSupportedOS all
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quellar"
!define SETTINGS_KEY "Software\Velloran\Quellar"
!define ENDSESSION_CLOSEAPP 0x00000001
!define PROCESS_SYNCHRONIZE 0x00100000

Name "Quellar ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Quellar"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${TITLE}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=2057 "ProductName" "Quellar"
VIAddVersionKey /LANG=2057 "CompanyName" "Velloran"
VIAddVersionKey /LANG=2057 "FileDescription" "Quellar setup"
VIAddVersionKey /LANG=2057 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2057 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2057 "LegalCopyright" "Copyright (C) Velloran. Free to use and to pass on unaltered."

Var endedQuellar ; 1 once setup has asked a running Quellar to end

!define MUI_ICON "${STAGE}/Quellar.ico"
!define MUI_UNICON "${STAGE}/Quellar.ico"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_WELCOMEPAGE_TEXT "Setup will install Quellar ${VERSION} for you alone, in your own programs folder: it needs no administrator.$\r$\n$\r$\nIf Quellar is running, it is asked to end first, and saves your history as it ends. Your history and your choices are kept.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENCE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\Quellar.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Quellar now"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show the guide (README.txt)"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Asks every running Quellar to end as Windows does before it replaces a program's files:
; WM_QUERYENDSESSION and then WM_ENDSESSION with ENDSESSION_CLOSEAPP. Quellar saves its history
; and ends through its normal shut-down; this waits until the process is gone. Its main window
; is a hidden dialog captioned "Quellar v<version> - Main", whichever version runs.
!macro END_RUNNING_QUELLAR prefix
Function ${prefix}EndRunningQuellar
    StrCpy $endedQuellar 0
    StrCpy $R0 0
    next:
        FindWindow $R0 "#32770" "" "" $R0
        StrCmp $R0 0 done
        System::Call 'user32::GetWindowTextW(p R0, w .R1, i 128)'
        StrCpy $R2 $R1 9
        StrCpy $R3 $R1 "" -7
        StrCmp $R2 "Quellar v" 0 next
        StrCmp $R3 " - Main" 0 next
        System::Call 'user32::GetWindowThreadProcessId(p R0, *i .R4)'
        System::Call 'kernel32::OpenProcess(i ${PROCESS_SYNCHRONIZE}, i 0, i R4) p .R5'
        SendMessage $R0 ${WM_QUERYENDSESSION} 0 ${ENDSESSION_CLOSEAPP} /TIMEOUT=30000
        SendMessage $R0 ${WM_ENDSESSION} 1 ${ENDSESSION_CLOSEAPP} /TIMEOUT=30000
        StrCpy $endedQuellar 1
        ${If} $R5 <> 0
            wait:
            System::Call 'kernel32::WaitForSingleObject(p R5, i 30000) i .R6'
            ${If} $R6 <> 0
                MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
                    "Quellar is still running. End it from its icon's menu (Exit), then choose Retry." \
                    /SD IDCANCEL IDRETRY wait
                System::Call 'kernel32::CloseHandle(p R5)'
                SetErrorLevel 2
                Quit
            ${EndIf}
            System::Call 'kernel32::CloseHandle(p R5)'
            StrCpy $R0 0 ; its windows are gone: look again from the start
        ${EndIf}
        Goto next
    done:
FunctionEnd
!macroend
!insertmacro END_RUNNING_QUELLAR ""
!insertmacro END_RUNNING_QUELLAR "un."

; The target of a shortcut, through the shell's own link object: $0 the link, $1 the target
; ("" when it does not load).
!define CLSID_ShellLink "{00021401-0000-0000-C000-000000000046}"
!define IID_IShellLinkW "{000214F9-0000-0000-C000-000000000046}"
!define IID_IPersistFile "{0000010b-0000-0000-C000-000000000046}"
Function un.LinkTarget
    StrCpy $1 ""
    System::Call 'ole32::CoCreateInstance(g "${CLSID_ShellLink}", p 0, i 1, g "${IID_IShellLinkW}", *p .r2) i .r3'
    ${If} $3 == 0
        System::Call '$2->0(g "${IID_IPersistFile}", *p .r4) i .r3'
        ${If} $3 == 0
            System::Call '$4->5(w r0, i 0) i .r3'
            ${If} $3 == 0
                System::Call '$2->3(w .r1, i ${NSIS_MAX_STRLEN}, p 0, i 0) i .r3'
                StrCmp $3 0 +2
                StrCpy $1 ""
            ${EndIf}
            System::Call '$4->2()'
        ${EndIf}
        System::Call '$2->2()'
    ${EndIf}
FunctionEnd

; Deletes FOLDER\Quellar.lnk when it starts the installed Quellar.exe; a shortcut to another
; copy of Quellar is left alone.
!macro DELETE_OUR_LINK folder
    StrCpy $0 "${folder}\Quellar.lnk"
    Call un.LinkTarget
    StrCmp $1 "$INSTDIR\Quellar.exe" 0 +2
    Delete "$0"
!macroend


Section "Quellar" SecQuellar
    SectionIn RO
    Call EndRunningQuellar
    SetOutPath "$INSTDIR"
    File "${STAGE}/Quellar.exe"
    File "${STAGE}/README.txt"
    File "${STAGE}/LICENCE.txt"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    ; The working folder of a shortcut is the output folder, the program's own.
    CreateShortCut "$SMPROGRAMS\Quellar.lnk" "$INSTDIR\Quellar.exe" "" "$INSTDIR\Quellar.exe" 0 SW_SHOWNORMAL "" "${TITLE}"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Quellar"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Velloran"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Quellar.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Start Quellar with Windows" SecStartup
    SetOutPath "$INSTDIR"
    CreateShortCut "$SMSTARTUP\Quellar.lnk" "$INSTDIR\Quellar.exe" "" "$INSTDIR\Quellar.exe" 0 SW_SHOWNORMAL "" "${TITLE}"
SectionEnd

Section "-Startup left out"
    ${IfNot} ${SectionIsSelected} ${SecStartup}
        Delete "$SMSTARTUP\Quellar.lnk"
    ${EndIf}
    ; A silent upgrade leaves Quellar running as it found it.
    ${If} ${Silent}
    ${AndIf} $endedQuellar == 1
        Exec '"$INSTDIR\Quellar.exe"'
    ${EndIf}
SectionEnd

Function .onInit
    ; The Startup box starts as the Startup folder shows it, so an upgrade keeps the choice.
    ${IfNot} ${FileExists} "$SMSTARTUP\Quellar.lnk"
        !insertmacro UnselectSection ${SecStartup}
    ${EndIf}
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/STARTUP=" $1
    ${IfNot} ${Errors}
        ${If} $1 == "1"
            !insertmacro SelectSection ${SecStartup}
        ${ElseIf} $1 == "0"
            !insertmacro UnselectSection ${SecStartup}
        ${EndIf}
    ${EndIf}
FunctionEnd

Section "Uninstall"
    Call un.EndRunningQuellar
    !insertmacro DELETE_OUR_LINK "$SMPROGRAMS"
    !insertmacro DELETE_OUR_LINK "$SMSTARTUP"
    !insertmacro DELETE_OUR_LINK "$STARTMENU"
    !insertmacro DELETE_OUR_LINK "$DESKTOP"
    !insertmacro DELETE_OUR_LINK "$QUICKLAUNCH"
    Delete "$INSTDIR\Quellar.exe"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\LICENCE.txt"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; Quellar's settings (the balloons); the history in the documents folder stays.
    DeleteRegKey HKCU "${SETTINGS_KEY}"
    DeleteRegKey /ifempty HKCU "Software\Velloran"
SectionEnd
