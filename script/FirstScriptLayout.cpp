/*
 * Holds the script templates of the first layout and hands them out as one parsed ScriptLayout.
 * The long text is the frame of the script; the short templates after it are the lines and quoted
 * paths that are needed once per file, folder, link or define. Names in angle brackets mark the
 * spots for values. All texts are raw strings, so the backslashes of NSIS paths stand as written,
 * and the leading spaces and quotes are part of the template. TheFirstScriptLayout parses
 * everything on its first call and gives out the same object from then on.
 */
#include "script/ScriptLayout.h"

#include <string_view>

namespace quarix {

namespace {

// The script as the first Quarix layout wrote it, kept so that such a script is known for
// what it is (Quarix's own text, not a hand edit) when it is opened. Never change it:
// it stands for files that exist. Its blocks are the ones of today, but its file rows
// had no overwrite modes.
constexpr std::string_view kFirstLayoutScript = R"nsi(;Created by QUARIX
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
  InstallDir "${INSTALL_PATH}"\r\n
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
;Installler Secions\r\n
Section "Install"\r\n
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
  ;WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "DisplayIcon" "$INSTDIR\Trelvix.exe,0"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "DisplayVersion" "${APPLICATION_VERSION}"
  ;WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "HelpLink" "${APP_URL}"
  WriteRegDWORD HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "VersionMajor" "${APPLICATION_VERSION_MAJOR}"
  WriteRegDWORD HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "VersionMinor" "${APPLICATION_VERSION_MINOR}.${APPLICATION_VERSION_REVISION}"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "Publisher" "${APPLICATION_PUBLISHER}"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "URLInfoAbout" "${APPLICATION_WEB_SITE}"
  WriteRegDWORD HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "NoModify" "1"
  WriteRegDWORD HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "NoRepair" "1"

SectionEnd\r\n
;--------------------------------
;Uninstall Files\r\n
Section "Uninstall"\r\n
  !insertmacro MUI_STARTMENU_GETFOLDER Application $STARTMENU_FOLDER
<FileRemovalLines>
<LinkRemovalLines>
  Delete "$SMPROGRAMS\$STARTMENU_FOLDER\Uninstall ${APPLICATION_NAME}.lnk"
  RMDir "$SMPROGRAMS\$STARTMENU_FOLDER\"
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

// SetOutPath sets the folder that the File lines after it install to. Files directly in the
// install folder have this form of their own, since kOutPathFolder with an empty folder would end
// in a stray backslash.
constexpr std::string_view kOutPathInstallFolder = R"nsi(  SetOutPath "$INSTDIR")nsi";
// The folder is relative to the install folder and has no leading backslash: "bin" gives
// "$INSTDIR\bin".
constexpr std::string_view kOutPathFolder = R"nsi(  SetOutPath "$INSTDIR\<Folder>")nsi";
// The path is the source file that makensis opens when it compiles. It says nothing about the
// target, so the line must come after the SetOutPath of its folder: app.exe after "$INSTDIR\bin"
// lands in $INSTDIR\bin\app.exe.
constexpr std::string_view kFileLine = R"nsi(  File "<Path>")nsi";
// The link stands without quotes because kLink brings its own. Nothing separates the prefix from
// the file name, so a prefix that is not empty must end with a backslash: "bin\" and "app.exe"
// give "$INSTDIR\bin\app.exe".
constexpr std::string_view kShortcutLine =
    R"nsi(  CreateShortCut <Link> "$INSTDIR\<FolderPrefix><FileName>")nsi";
// The file's extension stays in the link name, so app.exe gets app.exe.lnk. The row's folder is
// not part of it, so files of the same name in two folders would share one link.
constexpr std::string_view kLink = R"nsi("$SMPROGRAMS\$STARTMENU_FOLDER\<FileName>.lnk")nsi";
// Spells the same path as the target in kShortcutLine, here with its quotes as a complete
// argument. The two must stay alike, or a link would point to another place than the installed
// file.
constexpr std::string_view kInstalledFile = R"nsi("$INSTDIR\<FolderPrefix><FileName>")nsi";
// The entry has to arrive with its quotes, in the form that kLink and kInstalledFile have; quotes
// added here would double them.
constexpr std::string_view kRemovalLine = R"nsi(  Delete <Entry>)nsi";
// RMDir without /r removes a folder only when it is empty, so files the user put there survive.
// That is why the frame has its folder removals after its file removals, and why a nested folder
// such as "bin\data" has to go before "bin".
constexpr std::string_view kFolderRemovalLine = R"nsi(  RMDir "$INSTDIR\<Folder>")nsi";
// The quotes around the value belong to the template, so the value comes without them and must not
// hold a double quote itself.
constexpr std::string_view kExtraDefineLine = R"nsi(  !define <Define> "<Value>")nsi";

// Turns a template of a single line into its one element. Anything after the first element would
// be dropped without notice, so the text must not grow to a second line.
TemplateElement OneElement(std::string_view text) {
    // Unlike plain indexing, at() checks the position, so a template that parses to nothing throws
    // instead of reading past the end.
    return ParseTemplate(text).at(0);
}

} // namespace

// The layout is a local static: the first call builds it, even when several threads arrive
// together, and later calls only return it. The reference stays good until the program's statics
// are destroyed, so callers need no copy.
const ScriptLayout& TheFirstScriptLayout() {
    // The two overwrite elements are left empty, which goes together with writesOverwriteModes
    // being false; the three have to agree. The main program's link uses the same template as the
    // other links, so it too is named after its file. Designated initializers must follow the
    // order in which ScriptLayout declares its members.
    static const ScriptLayout layout{
        .script = ParseTemplate(kFirstLayoutScript),
        .outPathInstallFolder = OneElement(kOutPathInstallFolder),
        .outPathFolder = OneElement(kOutPathFolder),
        .fileLine = OneElement(kFileLine),
        .keepExistingFiles = {},
        .replaceExistingFiles = {},
        .shortcutLine = OneElement(kShortcutLine),
        .link = OneElement(kLink),
        .mainProgramLink = OneElement(kLink),
        .installedFile = OneElement(kInstalledFile),
        .removalLine = OneElement(kRemovalLine),
        .folderRemovalLine = OneElement(kFolderRemovalLine),
        .extraDefineLine = OneElement(kExtraDefineLine),
        .writesOverwriteModes = false,
    };
    return layout;
}

} // namespace quarix
