; The Windows installer: a 64-bit NSIS installer for the 64-bit plug-in. It shows the licence, puts the bundle
; (Windows module only) where every Windows host looks, %CommonProgramFiles%\VST3, the manual, the licence,
; the icon and the uninstaller under the vendor's folder in Program Files, a Start menu entry for the manual,
; and registers the uninstaller in "Apps & features". A newer version installs over an older one in place;
; /S installs and uninstalls silently.
;
; While a program (a host) has the module loaded, Windows lets nobody write or delete it. The installer and
; the uninstaller find that out before they change anything: interactively they name the file and let the
; user close the host and retry, or cancel; silently they end at once with EXIT_IN_USE. Either way the
; installed version stays as it was, bundle, manual and registration alike.
;
; makensis -DVERSION=0.0.1.0 -DSTAGE=<folder with VornikV0010.vst3, VornikV0010-manual.html and
;          VornikV0010-licence.txt> -DART=<folder with vornik-art's installer pictures> -DOUTFILE=<exe>
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"

!define PRODUCT "VornikV0010"
!define VENDOR "Ombrel"
!define MANUAL "VornikV0010-manual.html"
!define LICENCE "VornikV0010-licence.txt"
!define ICON "VornikV0010.ico"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define BUNDLE "$COMMONFILES64\VST3\${PRODUCT}.vst3"
!define MODULE "${BUNDLE}\Contents\x86_64-win\${PRODUCT}.vst3"
; The exit code of a run that found the module in use and changed nothing (Windows' ERROR_SHARING_VIOLATION).
!define EXIT_IN_USE 32

Name "${PRODUCT} ${VERSION}"
BrandingText "${PRODUCT} ${VERSION} by ${VENDOR}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${VENDOR}\${PRODUCT}"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show
; A file that cannot be written stops the run (Retry or Cancel); it is never skipped.
AllowSkipFiles off

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${VENDOR}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026 ${VENDOR}"

; The pedal, drawn by vornik-art from the editor's art.
!define MUI_ICON "${ART}/${ICON}"
!define MUI_UNICON "${ART}/${ICON}"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${ART}/installer-header.bmp"
!define MUI_HEADERIMAGE_UNBITMAP "${ART}/installer-header.bmp"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${ART}/installer-wizard.bmp"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${ART}/installer-wizard.bmp"

!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "This installs the ${PRODUCT} ${VERSION} VST 3 effect (64-bit) into$\r$\n$\r$\n\
    ${BUNDLE}$\r$\n$\r$\nwhere every Windows host looks for VST 3 plug-ins, and its manual.$\r$\n$\r$\n\
    Close your audio host before you continue."
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\${MANUAL}"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the manual"
!define MUI_UNCONFIRMPAGE_TEXT_TOP "This removes ${PRODUCT} from your computer: the plug-in, $\r$\n${BUNDLE},$\r$\n\
    and its manual from the folder below. Close your audio host before you continue."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/${LICENCE}"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_UNPAGE_FINISH
!insertmacro MUI_LANGUAGE "English"

; Makes sure the installed module can go, and deletes it: the first change a run makes. A host that has it
; loaded keeps it from being opened for writing, which changes nothing; the delete then catches a host that
; loaded it since. While it is in use the user is asked to close the host (Retry) or to leave everything as
; it is (Cancel); a silent run cancels at once. A cancelled run ends with EXIT_IN_USE.
!macro TAKE_MODULE UN VERB KEPT
Function ${UN}TakeModule
    retry:
    IfFileExists "${MODULE}" 0 free
    ClearErrors
    FileOpen $0 "${MODULE}" a
    IfErrors inUse
    FileClose $0
    Delete "${MODULE}"
    IfErrors inUse free
    inUse:
    DetailPrint "In use by another program: ${MODULE}"
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} cannot be ${VERB} while a program has it loaded:\
        $\r$\n$\r$\n${MODULE}$\r$\n$\r$\nClose your audio host (or remove ${PRODUCT} from its session) and \
        click Retry. Cancel leaves ${KEPT} as it is." /SD IDCANCEL IDRETRY retry
    SetErrorLevel ${EXIT_IN_USE}
    Abort "${PRODUCT} is in use by another program; nothing was changed."
    free:
FunctionEnd
!macroend
!insertmacro TAKE_MODULE "" "updated" "the installed version"
!insertmacro TAKE_MODULE "un." "removed" "it installed"

Function .onInit
    SetRegView 64
    SetShellVarContext all
    ; An installed version keeps its folder: the new one goes to the same place.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    StrCmp $0 "" +2
    StrCpy $INSTDIR $0
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section "${PRODUCT}"
    Call TakeModule
    ; The older version's bundle goes, so that none of its files stays beside the new ones.
    RMDir /r "${BUNDLE}"
    SetOutPath "${BUNDLE}"
    File /r "${STAGE}/${PRODUCT}.vst3/*"

    SetOutPath "$INSTDIR"
    File "${STAGE}/${MANUAL}"
    File "${STAGE}/${LICENCE}"
    File "${ART}/${ICON}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateDirectory "$SMPROGRAMS\${VENDOR}"
    CreateShortcut "$SMPROGRAMS\${VENDOR}\${PRODUCT} Manual.lnk" "$INSTDIR\${MANUAL}"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${ICON}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${VENDOR}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "https://www.ombrel.audio"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize 0 $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    ; The module first: while it stays, so do the registration and everything else.
    Call un.TakeModule
    RMDir /r "${BUNDLE}"
    Delete "$SMPROGRAMS\${VENDOR}\${PRODUCT} Manual.lnk"
    RMDir "$SMPROGRAMS\${VENDOR}"
    Delete "$INSTDIR\${MANUAL}"
    Delete "$INSTDIR\${LICENCE}"
    Delete "$INSTDIR\${ICON}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    RMDir "$PROGRAMFILES64\${VENDOR}"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
