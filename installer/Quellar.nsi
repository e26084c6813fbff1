; Quellar's setup: installs Quellar for the current user, without elevation, into the user's
; programs folder, with a Start-menu shortcut and, when asked, a shortcut in the user's Startup
; folder (the file that the Links dialog's "User Start Menu -> Programs -> Startup" box
; manages), and registers an uninstaller with Windows. Both run silently with /S.
;
; Built by scripts/make-setup.sh (which scripts/release.sh and the tests run), which passes:
;   VERSION  the version as the user reads it ("1.27")
;   TITLE    the product title ("Quellar v1.27"), the description of every shortcut
;   STAGE    a folder holding Quellar.exe, its icon Quellar.ico, README.txt, LICENCE.txt and
;            wizard.bmp, the Welcome and Finish pages' picture (installer/wizard-picture.sh)
;   OUTFILE  the setup exe to write
;
; Setup's own switches, besides NSIS's /S and /D=folder:
;   /STARTUP=1  start Quellar with Windows;  /STARTUP=0  do not.
; Without either, the choice starts as the Startup folder shows it: kept on an upgrade, off on
; a first install. (/RESTARTAFTER= is the setup's own, for the copy that it leaves behind.)
;
; Exit status: 0 installed; 2 not installed (a running Quellar did not end, or a file could
; not be written); 3 another setup or uninstaller was running.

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
Var ranPid       ; the process id of the Quellar that setup asked to end
Var ranExe       ; and its exe: started again should setup give up
Var earlierDir   ; the folder of the copy installed before, "" when there is none

!define MUI_ICON "${STAGE}/Quellar.ico"
!define MUI_UNICON "${STAGE}/Quellar.ico"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_WELCOMEFINISHPAGE_BITMAP "${STAGE}/wizard.bmp"
!define MUI_WELCOMEPAGE_TEXT "Setup will install Quellar ${VERSION} for you alone, in your own programs folder: it needs no administrator.$\r$\n$\r$\nIf Quellar is running, it is asked to end first, and saves your history as it ends. Your history and your choices are kept.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_HEADER_TEXT "Licence"
!define MUI_PAGE_HEADER_SUBTEXT "Please read the licence before you install Quellar ${VERSION}."
!define MUI_LICENSEPAGE_TEXT_TOP "Press Page Down to see the rest of the licence."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "If you accept the terms of the licence, click I Agree to continue. You must accept them to install Quellar ${VERSION}."
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENCE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\Quellar.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Quellar now"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show the guide (README.txt)"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishShow
!insertmacro MUI_PAGE_FINISH
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Quellar will be removed from the folder below. Your history stays: the folder [velloran]QuellarData in your documents folder is left as it is, every record in it."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; One setup or uninstaller at a time: two at once would replace and remove the same files.
!define ONE_AT_A_TIME_MUTEX "Velloran.Quellar.Setup"
!macro ONE_AT_A_TIME
    System::Call 'kernel32::CreateMutexW(p 0, i 1, w "${ONE_AT_A_TIME_MUTEX}") p .r0 ?e'
    Pop $1
    ${If} $1 == ${ERROR_ALREADY_EXISTS}
        MessageBox MB_OK|MB_ICONEXCLAMATION \
            "Quellar's setup or its uninstaller is already running. Let it finish, then try again." /SD IDOK
        SetErrorLevel 3
        Quit
    ${EndIf}
!macroend
!define ERROR_ALREADY_EXISTS 183

; Started as "/RESTARTAFTER=pid /RESTARTEXE=exe" by a setup or uninstaller that gave up after
; asking a Quellar to end (it ends once it has answered, which may be long after): waits, out of
; sight, until that process has ended, then starts the same exe again. Nothing else is done.
!macro RESTART_AFTER_END
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/RESTARTAFTER=" $1
    ${IfNot} ${Errors}
        ${GetOptions} $0 "/RESTARTEXE=" $2
        System::Call 'kernel32::OpenProcess(i ${PROCESS_SYNCHRONIZE}, i 0, i r1) p .r3'
        ${If} $3 P<> 0
            System::Call 'kernel32::WaitForSingleObject(p r3, i -1)'
            System::Call 'kernel32::CloseHandle(p r3)'
        ${EndIf}
        ${If} ${FileExists} "$2"
            Exec '"$2"'
        ${EndIf}
        Quit
    ${EndIf}
!macroend

; Setup has given up on a Quellar that it asked to end: the copy that ran is started again,
; now if it has ended, else by a copy of this program that waits for its end. Then setup ends
; with status 2. `extra` is what the copy needs on its command line besides the two switches.
!macro GIVE_UP_ON_QUELLAR prefix extra
Function ${prefix}GiveUpOnQuellar
    System::Call 'kernel32::OpenProcess(i ${PROCESS_SYNCHRONIZE}, i 0, i $ranPid) p .r0'
    StrCpy $1 258 ; WAIT_TIMEOUT: still running
    ${If} $0 P<> 0
        System::Call 'kernel32::WaitForSingleObject(p r0, i 0) i .r1'
        System::Call 'kernel32::CloseHandle(p r0)'
    ${EndIf}
    ${If} $1 == 258
        Exec '"$EXEPATH" /RESTARTAFTER=$ranPid /RESTARTEXE="$ranExe"${extra}'
    ${ElseIf} ${FileExists} "$ranExe"
        Exec '"$ranExe"'
    ${EndIf}
    SetErrorLevel 2
    Quit
FunctionEnd
!macroend
!insertmacro GIVE_UP_ON_QUELLAR "" ""
; The uninstaller runs from a copy of itself in the temporary folder; "_?=" keeps the waiting
; copy from making another.
!insertmacro GIVE_UP_ON_QUELLAR "un." " _?=$INSTDIR"

; Asks every running Quellar to end as Windows does before it replaces a program's files:
; WM_QUERYENDSESSION and then WM_ENDSESSION with ENDSESSION_CLOSEAPP. Quellar saves its history
; and ends through its normal shut-down; this waits until the process is gone, 30 s in all. Its
; main window is a hidden dialog captioned "Quellar v<version> - Main", whichever version runs.
; A query that is not answered in time means that Quellar is asking the user something (a save
; that failed asks Retry): no end request follows it, and the user is told what Quellar waits
; for. Quellar ends as soon as it has answered the query, so Retry only waits for that.
!macro END_RUNNING_QUELLAR prefix
Function ${prefix}EndRunningQuellar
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
        System::Call 'kernel32::OpenProcess(i ${PROCESS_SYNCHRONIZE_QUERY}, i 0, i R4) p .R5'
        StrCpy $ranPid $R4
        StrCpy $ranExe ""
        ${If} $R5 P<> 0
            System::Call 'kernel32::QueryFullProcessImageNameW(p R5, i 0, w .R6, *i ${NSIS_MAX_STRLEN}) i .R7'
            StrCmp $R7 0 +2
            StrCpy $ranExe $R6
        ${EndIf}
        System::Call 'kernel32::GetTickCount() i .R8'
        StrCpy $endedQuellar 1
        System::Call 'user32::SendMessageTimeoutW(p R0, i ${WM_QUERYENDSESSION}, p 0, p ${ENDSESSION_CLOSEAPP}, i 0, i ${END_WAIT_MS}, *p .R6) p .R7'
        ${If} $R7 P<> 0
            Call ${prefix}EndWaitLeft
            System::Call 'user32::SendMessageTimeoutW(p R0, i ${WM_ENDSESSION}, p 1, p ${ENDSESSION_CLOSEAPP}, i 0, i R9, *p .R6) p .R7'
            ; A window that has gone since the query (Quellar ends on the query) has answered.
            ${If} $R7 P= 0
                System::Call 'user32::IsWindow(p R0) i .R6'
                StrCmp $R6 0 0 +2
                StrCpy $R7 1
            ${EndIf}
        ${EndIf}
        ${If} $R7 P= 0
            ; Unanswered: Quellar is busy with a question of its own.
            StrCpy $R9 0
        ${Else}
            Call ${prefix}EndWaitLeft
        ${EndIf}
        ${If} $R5 P<> 0
            wait:
            System::Call 'kernel32::WaitForSingleObject(p R5, i R9) i .R6'
            ${If} $R6 <> 0
                StrCpy $R9 ${END_WAIT_MS}
                ${If} $R7 P= 0
                    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
                        "Quellar is waiting for an answer in its own window: answer it, then choose Retry." \
                        /SD IDCANCEL IDRETRY wait
                ${Else}
                    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
                        "Quellar is still running. End it from its icon's menu (Exit), then choose Retry." \
                        /SD IDCANCEL IDRETRY wait
                ${EndIf}
                System::Call 'kernel32::CloseHandle(p R5)'
                Call ${prefix}GiveUpOnQuellar
            ${EndIf}
            System::Call 'kernel32::CloseHandle(p R5)'
            StrCpy $R0 0 ; its windows are gone: look again from the start
        ${EndIf}
        Goto next
    done:
FunctionEnd

; $R9: what is left of the wait that began at $R8 (at least 1 ms).
Function ${prefix}EndWaitLeft
    System::Call 'kernel32::GetTickCount() i .R9'
    IntOp $R9 $R9 - $R8
    IntOp $R9 ${END_WAIT_MS} - $R9
    IntCmp $R9 0 0 0 +2
    StrCpy $R9 1
FunctionEnd
!macroend
!define END_WAIT_MS 30000
!define PROCESS_SYNCHRONIZE_QUERY 0x00101000 ; SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION
!insertmacro END_RUNNING_QUELLAR ""
!insertmacro END_RUNNING_QUELLAR "un."

; The target of a shortcut, through the shell's own link object: $0 the link, $1 the target
; ("" when it does not load).
!define CLSID_ShellLink "{00021401-0000-0000-C000-000000000046}"
!define IID_IShellLinkW "{000214F9-0000-0000-C000-000000000046}"
!define IID_IPersistFile "{0000010b-0000-0000-C000-000000000046}"
!macro LINK_TARGET prefix
Function ${prefix}LinkTarget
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
!macroend
!insertmacro LINK_TARGET ""
!insertmacro LINK_TARGET "un."

; Deletes FOLDER\Quellar.lnk when it starts the installed Quellar.exe; a shortcut to another
; copy of Quellar is left alone.
!macro DELETE_OUR_LINK folder
    StrCpy $0 "${folder}\Quellar.lnk"
    Call un.LinkTarget
    StrCmp $1 "$INSTDIR\Quellar.exe" 0 +2
    Delete "$0"
!macroend

; Points FOLDER\Quellar.lnk at the new Quellar.exe when it started the earlier copy's.
!macro MOVE_EARLIER_LINK folder
    StrCpy $0 "${folder}\Quellar.lnk"
    Call LinkTarget
    ${If} $1 == "$earlierDir\Quellar.exe"
        CreateShortCut "$0" "$INSTDIR\Quellar.exe" "" "$INSTDIR\Quellar.exe" 0 SW_SHOWNORMAL "" "${TITLE}"
    ${EndIf}
!macroend


Section "Quellar" SecQuellar
    SectionIn RO
    Call EndRunningQuellar
    SetOutPath "$INSTDIR"
    ClearErrors
    File "${STAGE}/Quellar.exe"
    File "${STAGE}/README.txt"
    File "${STAGE}/LICENCE.txt"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    ; A file that could not be written (another program holds it) is skipped only when the user
    ; chose Ignore; a silent setup, which answers nobody, fails instead of reporting success.
    ${If} ${Errors}
    ${AndIf} ${Silent}
        Abort
    ${EndIf}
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
    ; Installed into another folder than the copy before it (one that setup made: it has its
    ; uninstaller): with the new copy in place, the earlier copy's files go, and its folder if
    ; nothing else is in it (the history lives in the documents folder and is never touched).
    ; Shortcuts that the user made to it (the Links dialog's) start the new copy instead.
    ${If} $earlierDir != ""
    ${AndIf} $earlierDir != $INSTDIR
    ${AndIf} ${FileExists} "$earlierDir\Quellar.exe"
    ${AndIf} ${FileExists} "$earlierDir\Uninstall.exe"
        !insertmacro MOVE_EARLIER_LINK "$DESKTOP"
        !insertmacro MOVE_EARLIER_LINK "$STARTMENU"
        !insertmacro MOVE_EARLIER_LINK "$QUICKLAUNCH"
        Delete "$earlierDir\Quellar.exe"
        Delete "$earlierDir\README.txt"
        Delete "$earlierDir\LICENCE.txt"
        Delete "$earlierDir\Uninstall.exe"
        RMDir "$earlierDir"
    ${EndIf}
    ; A Quellar that setup ended runs again, now from the new copy.
    ${If} $endedQuellar == 1
        Exec '"$INSTDIR\Quellar.exe"'
    ${EndIf}
SectionEnd

; The Finish page does not offer to start a Quellar that is already running again.
Function FinishShow
    ${If} $endedQuellar == 1
        SendMessage $mui.FinishPage.Run ${BM_SETCHECK} ${BST_UNCHECKED} 0
        ShowWindow $mui.FinishPage.Run ${SW_HIDE}
        SendMessage $mui.FinishPage.Text ${WM_SETTEXT} 0 "STR:Quellar ${VERSION} is installed, and the Quellar that setup ended is running again.$\r$\n$\r$\nClick Finish to close Setup."
    ${EndIf}
FunctionEnd

; A setup that failed after it ended Quellar (a file that could not be replaced, say) starts
; the copy that ran.
Function .onInstFailed
    ${If} $endedQuellar == 1
    ${AndIf} ${FileExists} "$ranExe"
        Exec '"$ranExe"'
    ${EndIf}
FunctionEnd

Function .onInit
    !insertmacro RESTART_AFTER_END
    !insertmacro ONE_AT_A_TIME
    ReadRegStr $earlierDir HKCU "${UNINSTALL_KEY}" "InstallLocation"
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

Function un.onInit
    !insertmacro RESTART_AFTER_END
    !insertmacro ONE_AT_A_TIME
FunctionEnd

Function un.onUninstFailed
    ${If} $endedQuellar == 1
    ${AndIf} ${FileExists} "$ranExe"
        Exec '"$ranExe"'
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
