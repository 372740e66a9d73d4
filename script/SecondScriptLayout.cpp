#include "script/ScriptLayout.h"

#include <string_view>

namespace quarix {

namespace {

// The script as the second Quarix layout wrote it (before the installer's file name, kind
// and custom code were rows), kept so that such a script is known for what it is
// (Quarix's own text, not a hand edit) when it is opened. Never change it: it stands for
// files that exist.
// One element per line, as the file shows it (the notation is ParseTemplate's).
// <Name> is a value of the run: a setup row by its define, or a value worked out from
// the rows. A line ending in \r\n is an element that itself ends in CR LF: the file shows
// an empty line after it. An empty line here is an empty element. A line that is only a
// block name (<FileLines>, <ShortcutLines>...) is where the rows' lines go. A line that
// begins with <?Name> is written only when that value is set, <!Name> only when it is not.
constexpr std::string_view kSecondLayoutScript = R"nsi(;Created by QUARIX
;<APPLICATION_NAME> <APPLICATION_VERSION>
;<APPLICATION_PUBLISHER>\r\n
;--------------------------------
;Defines\r\n
  !define APPLICATION_NAME "<APPLICATION_NAME>"
  !define APPLICATION_VERSION "<APPLICATION_VERSION>"
  !define APPLICATION_PUBLISHER "<APPLICATION_PUBLISHER>"
  !define APPLICATION_WEB_SITE "<APPLICATION_WEB_SITE>"
  !define INSTALL_LICENSE "<INSTALL_LICENSE>"
  !define INSTALL_PATH "<INSTALL_PATH>"
  !define INSTALL_GRAPHICS "<INSTALL_GRAPHICS>"
<ExtraDefines>

  !define APPLICATION_VERSION_MAJOR <VersionMajor>
  !define APPLICATION_VERSION_MINOR <VersionMinor>
  !define APPLICATION_VERSION_REVISION <VersionRevision>
;--------------------------------
;Include Modern UI\r\n
  !include "MUI.nsh"\r\n
;--------------------------------
;Configuration\r\n
  ;General
  Name "${APPLICATION_NAME} ${APPLICATION_VERSION}"
  OutFile "${APPLICATION_NAME}${APPLICATION_VERSION}.exe"\r\n
  ;Folder selection page
  InstallDir "${INSTALL_PATH}"
  ;A drive root is refused with a message, not replaced by the default without a word
  AllowRootDirInstall true\r\n
  ;Get install folder from registry if available
  InstallDirRegKey HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}" ""

  VIProductVersion "<NumericVersion>"
  VIAddVersionKey "FileDescription" "${APPLICATION_NAME} Installer"
  VIAddVersionKey "CompanyName" "${APPLICATION_PUBLISHER}"
  VIAddVersionKey "ProductName" "${APPLICATION_NAME} Installer"
  VIAddVersionKey "Comments" "${APPLICATION_NAME} Installer"
  ;VIAddVersionKey "LegalTrademarks" "${APPLICATION_PUBLISHER}"
  VIAddVersionKey "LegalCopyright" "${APPLICATION_PUBLISHER}"
  VIAddVersionKey "FileVersion" "${APPLICATION_VERSION}"

;--------------------------------
;Variables\r\n
  ;Var MUI_TEMP
  Var STARTMENU_FOLDER\r\n
;--------------------------------
;Interface Settings\r\n
  ;Generic settings
  !define MUI_ABORTWARNING\r\n
  ;Welcome page
  !define MUI_WELCOMEFINISHPAGE_BITMAP "<WizardBitmap>"
  ;!define MUI_WELCOMEPAGE_TITLE_3LINES\r\n
  ;Install pages
  !define MUI_HEADERIMAGE_BITMAP "<HeaderBitmap>"
  !define MUI_HEADERIMAGE
  !define MUI_COMPONENTSPAGE_NODES\r\n
  ;Start Menu Folder Page Configuration
  !define MUI_STARTMENUPAGE_REGISTRY_ROOT "HKCU"
  !define MUI_STARTMENUPAGE_REGISTRY_KEY "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}"
  !define MUI_STARTMENUPAGE_REGISTRY_VALUENAME "Start Menu Folder"
  !define MUI_STARTMENUPAGE_DEFAULTFOLDER "${APPLICATION_NAME}"\r\n
  ;Finish page
  !define MUI_FINISHPAGE_LINK "Visit the ${APPLICATION_PUBLISHER} site for the latest news"
  !define MUI_FINISHPAGE_LINK_LOCATION "${APPLICATION_WEB_SITE}"
  !define MUI_FINISHPAGE_NOREBOOTSUPPORT
  ;!define MUI_FINISHPAGE_TITLE_3LINES\r\n
;--------------------------------
;Installer Pages\r\n
  !insertmacro MUI_PAGE_WELCOME
<?LicensePage>  !insertmacro MUI_PAGE_LICENSE "${INSTALL_LICENSE}"
<!LicensePage>  ;!insertmacro MUI_PAGE_LICENSE "${INSTALL_LICENSE}"
  ;!insertmacro MUI_PAGE_COMPONENTS
  !define MUI_PAGE_CUSTOMFUNCTION_LEAVE RefuseUnsafeFolderOnPage
  !insertmacro MUI_PAGE_DIRECTORY
  !insertmacro MUI_PAGE_STARTMENU Application $STARTMENU_FOLDER
  !insertmacro MUI_PAGE_INSTFILES
  !insertmacro MUI_PAGE_FINISH

;--------------------------------
; Uninstaller Pages
  !insertmacro MUI_UNPAGE_CONFIRM
  !insertmacro MUI_UNPAGE_INSTFILES
  ;!insertmacro MUI_UNPAGE_FINISH

;--------------------------------
;Languages\r\n
  !insertmacro MUI_LANGUAGE "English"
  Icon "<InstallIcon>"
  UninstallIcon "<UninstallIcon>"

;--------------------------------
;Installer Functions\r\n
  ;The uninstaller deletes in the install folder, so it must be a folder of the
  ;product's own: never a drive root or a folder of Windows or of the user.
  ;In: the folder in $R9. Out: $R9 is 1 for a refused folder, else 0.
Function IsUnsafeInstallFolder
  Push $R0
  Push $R1
  Push $R2
  StrCpy $R0 $R9
  StrCpy $R9 0
  TrimBackslash:
    StrCpy $R1 $R0 1 -1
    StrCmp $R1 "\" 0 +3
    StrCpy $R0 $R0 -1
    Goto TrimBackslash
  StrLen $R1 $R0
  IntCmp $R1 3 Unsafe Unsafe
  StrCpy $R1 0
  FindParent:
    StrCpy $R2 $R0 3 $R1
    StrCmp $R2 "" ParentChecked
    IntOp $R1 $R1 + 1
    StrCmp $R2 "\.." 0 FindParent
    IntOp $R2 $R1 + 2
    StrCpy $R2 $R0 1 $R2
    StrCmp $R2 "" Unsafe
    StrCmp $R2 "\" Unsafe FindParent
  ParentChecked:
  StrCmp $R0 $WINDIR Unsafe
  StrCmp $R0 $SYSDIR Unsafe
  StrCmp $R0 $PROGRAMFILES Unsafe
  StrCmp $R0 $PROGRAMFILES64 Unsafe
  StrCmp $R0 $COMMONFILES Unsafe
  StrCmp $R0 $COMMONFILES64 Unsafe
  StrCmp $R0 $DESKTOP Unsafe
  StrCmp $R0 $DOCUMENTS Unsafe
  StrCmp $R0 $PROFILE Unsafe
  StrCmp $R0 "$PROFILE\.." Unsafe
  StrCmp $R0 $TEMP Unsafe
  StrCmp $R0 $APPDATA Unsafe
  StrCmp $R0 $LOCALAPPDATA Unsafe
  StrCmp $R0 $SMPROGRAMS Unsafe
  StrCmp $R0 $STARTMENU Unsafe
  Goto Checked
  Unsafe:
    StrCpy $R9 1
  Checked:
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd\r\n
  ;In: the folder in $R8. Stops the installer with a message when it is refused.
Function RefuseUnsafeInstallFolder
  StrCpy $R9 $R8
  Call IsUnsafeInstallFolder
  StrCmp $R9 1 0 +3
    MessageBox MB_ICONSTOP|MB_OK "${APPLICATION_NAME} cannot be installed into $R8: its uninstaller deletes in its folder. Choose a folder of its own, such as $PROGRAMFILES\${APPLICATION_NAME}." /SD IDOK
    Abort
FunctionEnd\r\n
  ;The folder from /D= or the registry, before any page
Function .onInit
  StrCpy $R8 $INSTDIR
  Call RefuseUnsafeInstallFolder
FunctionEnd\r\n
  ;The folder page keeps the user there until the folder is one of the product's own
Function RefuseUnsafeFolderOnPage
  StrCpy $R8 $INSTDIR
  Call RefuseUnsafeInstallFolder
FunctionEnd\r\n
  ;An installed version of the product is uninstalled first, silently, in its own
  ;folder: an upgrade leaves no file, link or Add/Remove entry of it behind
Function RemovePreviousInstallation
  ReadRegStr $R0 HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "UninstallString"
  ReadRegStr $R1 HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "InstallLocation"
  StrCmp $R0 "" NothingInstalled
  StrCmp $R1 "" NothingInstalled
  IfFileExists "$R1\Uninstall.exe" 0 NothingInstalled
  DetailPrint "Removing the installed version from $R1"
  ClearErrors
  ExecWait '$R0 /S _?=$R1' $R2
  IfErrors RemovalFailed
  StrCmp $R2 0 0 RemovalFailed
  Delete "$R1\Uninstall.exe"
  RMDir "$R1"
  Goto NothingInstalled
  RemovalFailed:
    MessageBox MB_ICONSTOP|MB_OK "The installed version of ${APPLICATION_NAME} in $R1 could not be removed. Uninstall it, then run this installer again." /SD IDOK
    Abort
  NothingInstalled:
FunctionEnd\r\n
;--------------------------------
;Installer Sections\r\n
Section "Install"\r\n
  ;Remove an installed version first
  Call RemovePreviousInstallation\r\n
  ;Store install folder
  WriteRegStr HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}" "" $INSTDIR\r\n
  ;Files
  SetOutPath "$INSTDIR"
<FileLines>

  ;Create uninstaller
  WriteUninstaller "Uninstall.exe"\r\n
  ;Shortcuts
  !insertmacro MUI_STARTMENU_WRITE_BEGIN Application
  CreateDirectory "$SMPROGRAMS\$STARTMENU_FOLDER"
<ShortcutLines>
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Uninstall ${APPLICATION_NAME}.lnk" "$INSTDIR\Uninstall.exe"
  !insertmacro MUI_STARTMENU_WRITE_END\r\n
  ;Register uninstaller
  WriteRegExpandStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegExpandStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "DisplayName" "${APPLICATION_NAME} ${APPLICATION_VERSION}"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "DisplayIcon" "<DisplayIcon>"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "DisplayVersion" "${APPLICATION_VERSION}"
  ;WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "HelpLink" "${APP_URL}"
  WriteRegDWORD HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "VersionMajor" <MajorNumber>
  WriteRegDWORD HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "VersionMinor" <MinorNumber>
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "Publisher" "${APPLICATION_PUBLISHER}"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "URLInfoAbout" "${APPLICATION_WEB_SITE}"
  WriteRegDWORD HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "NoModify" "1"
  WriteRegDWORD HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "NoRepair" "1"
  ;The installed size in KB, as makensis counted the files of this section
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "EstimatedSize" $0

SectionEnd\r\n
;--------------------------------
;Uninstall Files\r\n
Section "Uninstall"\r\n
  ;Links only in the Start-menu folder the installer recorded: none when the user chose
  ;"Do not create shortcuts"
  ReadRegStr $STARTMENU_FOLDER HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}" "Start Menu Folder"
<FileRemovalLines>
  StrCmp $STARTMENU_FOLDER "" NoStartMenuLinks
  StrCpy $0 $STARTMENU_FOLDER 1
  StrCmp $0 ">" NoStartMenuLinks
<LinkRemovalLines>
  Delete "$SMPROGRAMS\$STARTMENU_FOLDER\Uninstall ${APPLICATION_NAME}.lnk"
  RMDir "$SMPROGRAMS\$STARTMENU_FOLDER\"
  NoStartMenuLinks:
  Delete "$INSTDIR\Uninstall.exe"
<FolderRemovalLines>
  RMDir "$INSTDIR\"
<?PublisherFolder>  RMDir "$INSTDIR\.."

  DeleteRegValue HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}" "Start Menu Folder"
  DeleteRegValue HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}" ""
  DeleteRegKey /ifempty HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}"
  DeleteRegKey /ifempty HKCU "Software\${APPLICATION_PUBLISHER}"
  DeleteRegKey HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}"

SectionEnd\r\n
)nsi";

// The pieces of the blocks. Each file row gives a File line, after the line that sets
// its folder as the output path where the folder changes; the rows with a shortcut give a
// CreateShortCut line, which takes its working folder from the output path as well.
constexpr std::string_view kOutPathInstallFolder = R"nsi(  SetOutPath "$INSTDIR")nsi";

constexpr std::string_view kOutPathFolder = R"nsi(  SetOutPath "$INSTDIR\<Folder>")nsi";

constexpr std::string_view kFileLine = R"nsi(  File "<Path>")nsi";

// Kept files (settings, data) are installed only where no copy is: the user's edits
// survive a reinstall and an upgrade.
constexpr std::string_view kKeepExistingFiles = R"nsi(  SetOverwrite off)nsi";
constexpr std::string_view kReplaceExistingFiles = R"nsi(  SetOverwrite on)nsi";

constexpr std::string_view kShortcutLine =
    R"nsi(  CreateShortCut <Link> "$INSTDIR\<FolderPrefix><FileName>")nsi";

constexpr std::string_view kLink = R"nsi("$SMPROGRAMS\$STARTMENU_FOLDER\<FileName>.lnk")nsi";

// What the uninstaller deletes: the installed files of the rows marked for removal,
// then the links of those rows that also have a shortcut.
constexpr std::string_view kInstalledFile = R"nsi("$INSTDIR\<FolderPrefix><FileName>")nsi";

constexpr std::string_view kRemovalLine = R"nsi(  Delete <Entry>)nsi";

// The destination folders, each removed only when nothing is left in it.
constexpr std::string_view kFolderRemovalLine = R"nsi(  RMDir "$INSTDIR\<Folder>")nsi";

// A row that fields.ini adds, carried by its key as the define's name.
constexpr std::string_view kExtraDefineLine = R"nsi(  !define <Define> "<Value>")nsi";

TemplateElement OneElement(std::string_view text) {
    return ParseTemplate(text).at(0);
}

} // namespace

const ScriptLayout& TheSecondScriptLayout() {
    static const ScriptLayout layout{
        .script = ParseTemplate(kSecondLayoutScript),
        .outPathInstallFolder = OneElement(kOutPathInstallFolder),
        .outPathFolder = OneElement(kOutPathFolder),
        .fileLine = OneElement(kFileLine),
        .keepExistingFiles = OneElement(kKeepExistingFiles),
        .replaceExistingFiles = OneElement(kReplaceExistingFiles),
        .shortcutLine = OneElement(kShortcutLine),
        .link = OneElement(kLink),
        .mainProgramLink = OneElement(kLink),
        .installedFile = OneElement(kInstalledFile),
        .removalLine = OneElement(kRemovalLine),
        .folderRemovalLine = OneElement(kFolderRemovalLine),
        .extraDefineLine = OneElement(kExtraDefineLine),
    };
    return layout;
}

} // namespace quarix
