/*
 * Holds the text of the generated NSIS script and of the lines repeated in it, and hands both out
 * in parsed form. The main template fixes the order of the whole script, from the defines through
 * the pages and functions to the install and uninstall sections, and block names mark where
 * repeated lines belong. The short templates give the shape of those lines. TheScriptLayout parses
 * them all on its first call and shares the one result. What the install section creates and what
 * the uninstall section deletes are separate texts here, so a change to one usually needs its
 * match in the other.
 */
#include "script/ScriptLayout.h"

#include <string_view>

namespace quarix {

namespace {

// The script, one element per line, as the file shows it (the notation is ParseTemplate's).
// <Name> is a value of the run: a setup row by its define, or a value worked out from
// the rows. A line ending in \r\n is an element that itself ends in CR LF: the file shows
// an empty line after it. An empty line here is an empty element. A line that is only a
// block name (<FileLines>, <ShortcutLines>...) is where the rows' lines go. A line that
// begins with <?Name> is written only when that value is set, <!Name> only when it is not.
constexpr std::string_view kScript = R"nsi(;Created by QUARIX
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
  !define INSTALLER_FILE "<INSTALLER_FILE>"
  !define INSTALL_GRAPHICS "<INSTALL_GRAPHICS>"
<!INSTALL_ARCHITECTURE=32-bit>  !define INSTALL_ARCHITECTURE "<INSTALL_ARCHITECTURE>"
<!INSTALL_FOR=All users>  !define INSTALL_FOR "<INSTALL_FOR>"
<!MAIN_PROGRAM=(none)>  !define MAIN_PROGRAM "<MAIN_PROGRAM>"
<!DESKTOP_SHORTCUT=no>  !define DESKTOP_SHORTCUT "<DESKTOP_SHORTCUT>"
<!RUN_AFTER_INSTALL=no>  !define RUN_AFTER_INSTALL "<RUN_AFTER_INSTALL>"
<!INSTALL_COMPRESSION=zlib>  !define INSTALL_COMPRESSION "<INSTALL_COMPRESSION>"
<?CustomCode>  !define INSTALL_CUSTOM_CODE "<INSTALL_CUSTOM_CODE>"
<!INSTALL_LANGUAGES=English>  !define INSTALL_LANGUAGES "<INSTALL_LANGUAGES>"
<ExtraDefines>

  !define APPLICATION_VERSION_MAJOR <VersionMajor>
  !define APPLICATION_VERSION_MINOR <VersionMinor>
  !define APPLICATION_VERSION_REVISION <VersionRevision>
;--------------------------------
;Include Modern UI\r\n
  !include "MUI.nsh"
<?InstallMode=ask>  !include "nsDialogs.nsh"

<?CustomCode>
;--------------------------------
;Custom code: each macro of the file that is defined runs where its name says\r\n
  ;A path relative to the script is found beside it, wherever makensis runs from
  !addincludedir "${__FILEDIR__}"
  !include "${INSTALL_CUSTOM_CODE}"
  !ifmacrodef customHeader
    !insertmacro customHeader
  !endif\r\n
<end>
;--------------------------------
;Configuration\r\n
  ;General
<?Is64Bit>  Target amd64-unicode
<?Translated>
<!Is64Bit>  ;Unicode, so that every language shows on any system
<!Is64Bit>  Unicode true
<end>
<?Lzma>  SetCompressor /SOLID lzma
  Name "${APPLICATION_NAME} ${APPLICATION_VERSION}"
  ;Administrator rights only where the installer writes for all users
<?InstallMode=all>  RequestExecutionLevel admin
<?InstallMode=user>  RequestExecutionLevel user
<?InstallMode=ask>  RequestExecutionLevel highest
  OutFile "${INSTALLER_FILE}"\r\n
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
  Var STARTMENU_FOLDER
<?InstallMode=ask>
  ;1 when installing for all users; the buttons of the page that asks
  Var INSTALL_FOR_ALL
  Var INSTALL_FOR_ALL_BUTTON
  Var INSTALL_FOR_ME_BUTTON
<end>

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
<?AskLanguage>
  ;The language chosen at start, for the uninstaller and the next installer
  !define MUI_LANGDLL_REGISTRY_ROOT "<UninstallRoot>"
  !define MUI_LANGDLL_REGISTRY_KEY "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}"
  !define MUI_LANGDLL_REGISTRY_VALUENAME "Installer Language"\r\n
<end>
  ;Finish page
<!Translated>  !define MUI_FINISHPAGE_LINK "Visit the ${APPLICATION_PUBLISHER} site for the latest news"
<?Translated>  !define MUI_FINISHPAGE_LINK "$(FinishPageLinkText)"
  !define MUI_FINISHPAGE_LINK_LOCATION "${APPLICATION_WEB_SITE}"
  !define MUI_FINISHPAGE_NOREBOOTSUPPORT
<?RunAfter>
  ;A silent install shows no finish page, so it never starts the program
  !define MUI_FINISHPAGE_RUN "<MainProgram>"
<!Translated>  !define MUI_FINISHPAGE_RUN_TEXT "Run ${APPLICATION_NAME}"
<?Translated>  !define MUI_FINISHPAGE_RUN_TEXT "$(RunAfterInstallText)"
<end>
  ;!define MUI_FINISHPAGE_TITLE_3LINES\r\n
;--------------------------------
;Installer Pages\r\n
  !insertmacro MUI_PAGE_WELCOME
<?LicensePage>  !insertmacro MUI_PAGE_LICENSE "${INSTALL_LICENSE}"
<!LicensePage>  ;!insertmacro MUI_PAGE_LICENSE "${INSTALL_LICENSE}"
  ;!insertmacro MUI_PAGE_COMPONENTS
<?InstallMode=ask>  Page custom InstallForPage InstallForPageLeave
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
<LanguageLines>
<?Translated><LanguageTexts>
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
<?Is64Bit>  SetRegView 64
<?InstallMode=all>  SetShellVarContext all
<?InstallMode=ask>  Call DefaultInstallFor
<?AskLanguage>  !insertmacro MUI_LANGDLL_DISPLAY
  StrCpy $R8 $INSTDIR
  Call RefuseUnsafeInstallFolder
<?CustomCode>
  !ifmacrodef customInit
    !insertmacro customInit
  !endif
<end>
FunctionEnd\r\n
  ;The folder page keeps the user there until the folder is one of the product's own
Function RefuseUnsafeFolderOnPage
  StrCpy $R8 $INSTDIR
  Call RefuseUnsafeInstallFolder
FunctionEnd\r\n
<?InstallMode=ask>
  ;All users for an administrator, else the current user: what a silent install takes
Function DefaultInstallFor
  StrCpy $INSTALL_FOR_ALL 0
  UserInfo::GetAccountType
  Pop $R0
  StrCmp $R0 "Admin" 0 +2
    StrCpy $INSTALL_FOR_ALL 1
  Call ApplyInstallFor
FunctionEnd\r\n
  ;The shell context of the choice; a default folder moves to the default of the choice
Function ApplyInstallFor
  SetShellVarContext current
  StrCpy $R0 "$LOCALAPPDATA\Programs\${APPLICATION_NAME}"
  StrCmp $INSTALL_FOR_ALL 1 0 ForCurrentUser
  SetShellVarContext all
  StrCmp $INSTDIR $R0 0 +2
    StrCpy $INSTDIR "${INSTALL_PATH}"
  Return
  ForCurrentUser:
  StrCmp $INSTDIR "${INSTALL_PATH}" 0 +2
    StrCpy $INSTDIR $R0
FunctionEnd\r\n
Function InstallForPage
  !insertmacro MUI_HEADER_TEXT "Choose Users" "Choose for whom ${APPLICATION_NAME} is installed."
  nsDialogs::Create 1018
  Pop $R0
  ${NSD_CreateRadioButton} 0 10u 100% 12u "Install for anyone using this computer"
  Pop $INSTALL_FOR_ALL_BUTTON
  ${NSD_CreateRadioButton} 0 30u 100% 12u "Install just for me"
  Pop $INSTALL_FOR_ME_BUTTON
  StrCmp $INSTALL_FOR_ALL 1 0 CheckMe
    ${NSD_Check} $INSTALL_FOR_ALL_BUTTON
    Goto Checked
  CheckMe:
    ${NSD_Check} $INSTALL_FOR_ME_BUTTON
  Checked:
  nsDialogs::Show
FunctionEnd\r\n
  ;Installing for all users needs administrator rights: without them the page stays
Function InstallForPageLeave
  ${NSD_GetState} $INSTALL_FOR_ALL_BUTTON $R0
  StrCmp $R0 ${BST_CHECKED} 0 ForMe
  UserInfo::GetAccountType
  Pop $R1
  StrCmp $R1 "Admin" ForAll
    MessageBox MB_ICONSTOP|MB_OK "Installing for anyone using this computer needs administrator rights. Run the installer as an administrator, or install just for yourself."
    Abort
  ForAll:
    StrCpy $INSTALL_FOR_ALL 1
    Goto Chosen
  ForMe:
    StrCpy $INSTALL_FOR_ALL 0
  Chosen:
  Call ApplyInstallFor
FunctionEnd\r\n
<end>
<?DesktopLink>
  ;The desktop link, in a function: the links of the install section are the rows'
Function CreateDesktopLink
  SetOutPath "<MainProgramFolder>"
  CreateShortCut "$DESKTOP\${APPLICATION_NAME}.lnk" "<MainProgram>"
  SetOutPath "$INSTDIR"
FunctionEnd\r\n
<end>
  ;An installed version of the product is uninstalled first, silently, in its own
  ;folder: an upgrade leaves no file, link or Add/Remove entry of it behind
Function RemovePreviousInstallation
  ReadRegStr $R0 <PreviousRoot> "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "UninstallString"
  ReadRegStr $R1 <PreviousRoot> "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "InstallLocation"
<?OtherPreviousRoot>
  ;An installation of the other kind counts as well
  StrCmp $R0 "" 0 +3
  ReadRegStr $R0 <OtherPreviousRoot> "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "UninstallString"
  ReadRegStr $R1 <OtherPreviousRoot> "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "InstallLocation"
<end>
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
<AddedFolderLines>
;--------------------------------
;Installer Sections\r\n
Section "Install"\r\n
  ;Remove an installed version first
  Call RemovePreviousInstallation\r\n
  ;Store install folder
  WriteRegStr HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}" "" $INSTDIR\r\n
<?AskLanguage>
  ;Store the language, also when a silent install did not ask for it
  WriteRegStr <UninstallRoot> "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}" "Installer Language" $LANGUAGE\r\n
<end>
  ;Files
  SetOutPath "$INSTDIR"
<FileLines>

  ;Create uninstaller
  WriteUninstaller "Uninstall.exe"
<?InstallMode=ask>  ;The uninstaller removes what this installer made, for whom it made it
<?InstallMode=ask>  WriteINIStr "$INSTDIR\Uninstall.ini" "Installation" "AllUsers" $INSTALL_FOR_ALL

  ;Shortcuts
  !insertmacro MUI_STARTMENU_WRITE_BEGIN Application
  CreateDirectory "$SMPROGRAMS\$STARTMENU_FOLDER"
<ShortcutLines>
<!Translated>  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Uninstall ${APPLICATION_NAME}.lnk" "$INSTDIR\Uninstall.exe"
<?Translated>  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\$(UninstallLinkName).lnk" "$INSTDIR\Uninstall.exe"
  !insertmacro MUI_STARTMENU_WRITE_END
<?DesktopLink>  Call CreateDesktopLink

  ;Register uninstaller
  WriteRegExpandStr <UninstallRoot> "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegExpandStr <UninstallRoot> "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "InstallLocation" "$INSTDIR"
  WriteRegStr <UninstallRoot> "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "DisplayName" "${APPLICATION_NAME} ${APPLICATION_VERSION}"
  WriteRegStr <UninstallRoot> "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "DisplayIcon" "<DisplayIcon>"
  WriteRegStr <UninstallRoot> "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "DisplayVersion" "${APPLICATION_VERSION}"
  ;WriteRegStr <UninstallRoot> "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "HelpLink" "${APP_URL}"
  WriteRegDWORD <UninstallRoot> "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "VersionMajor" <MajorNumber>
  WriteRegDWORD <UninstallRoot> "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "VersionMinor" <MinorNumber>
  WriteRegStr <UninstallRoot> "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "Publisher" "${APPLICATION_PUBLISHER}"
  WriteRegStr <UninstallRoot> "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "URLInfoAbout" "${APPLICATION_WEB_SITE}"
  WriteRegDWORD <UninstallRoot> "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "NoModify" "1"
  WriteRegDWORD <UninstallRoot> "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "NoRepair" "1"
  ;The installed size in KB, as makensis counted the files of this section
  SectionGetSize 0 $0
  WriteRegDWORD <UninstallRoot> "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "EstimatedSize" $0
<?CustomCode>
  !ifmacrodef customInstall
    !insertmacro customInstall
  !endif
<end>

SectionEnd\r\n
;--------------------------------
;Uninstall Files\r\n
Section "Uninstall"\r\n
<?CustomCode>
  !ifmacrodef customUnInstall
    !insertmacro customUnInstall
  !endif\r\n
<end>
  ;Links only in the Start-menu folder the installer recorded: none when the user chose
  ;"Do not create shortcuts"
  ReadRegStr $STARTMENU_FOLDER HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}" "Start Menu Folder"
<FileRemovalLines>
  StrCmp $STARTMENU_FOLDER "" NoStartMenuLinks
  StrCpy $0 $STARTMENU_FOLDER 1
  StrCmp $0 ">" NoStartMenuLinks
<LinkRemovalLines>
<!Translated>  Delete "$SMPROGRAMS\$STARTMENU_FOLDER\Uninstall ${APPLICATION_NAME}.lnk"
<?Translated>  Delete "$SMPROGRAMS\$STARTMENU_FOLDER\$(UninstallLinkName).lnk"
  RMDir "$SMPROGRAMS\$STARTMENU_FOLDER\"
  NoStartMenuLinks:
<?DesktopLink>  Delete "$DESKTOP\${APPLICATION_NAME}.lnk"
<?InstallMode=ask>  Delete "$INSTDIR\Uninstall.ini"
  Delete "$INSTDIR\Uninstall.exe"
<FolderRemovalLines>
  RMDir "$INSTDIR\"
<?PublisherFolder>  RMDir "$INSTDIR\.."

<?AskLanguage>  DeleteRegValue <UninstallRoot> "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}" "Installer Language"
  DeleteRegValue HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}" "Start Menu Folder"
  DeleteRegValue HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}" ""
  DeleteRegKey /ifempty HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}"
  DeleteRegKey /ifempty HKCU "Software\${APPLICATION_PUBLISHER}"
<?AskLanguage>
<!InstallMode=user>
  DeleteRegKey /ifempty <UninstallRoot> "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}"
  DeleteRegKey /ifempty <UninstallRoot> "Software\${APPLICATION_PUBLISHER}"
<end>
<end>
  DeleteRegKey <UninstallRoot> "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}"

SectionEnd\r\n
;--------------------------------
;Uninstaller Functions\r\n
  ;The registry view and the users of the installation, as the installer had them
Function un.onInit
<?Is64Bit>  SetRegView 64
<?InstallMode=all>  SetShellVarContext all
<?InstallMode=ask>  ReadINIStr $R0 "$INSTDIR\Uninstall.ini" "Installation" "AllUsers"
<?InstallMode=ask>  StrCmp $R0 1 0 +2
<?InstallMode=ask>    SetShellVarContext all
<?AskLanguage>  !insertmacro MUI_UNGETLANGUAGE
<?CustomCode>
  !ifmacrodef customUnInit
    !insertmacro customUnInit
  !endif
<end>
FunctionEnd\r\n
)nsi";

// The pieces of the blocks. Each file row gives a File line, after the line that sets
// its folder as the output path where the folder changes; the rows with a shortcut give a
// CreateShortCut line, which takes its working folder from the output path as well.
constexpr std::string_view kOutPathInstallFolder = R"nsi(  SetOutPath "$INSTDIR")nsi";

// For a folder below the install folder. SetOutPath creates the folder where it is missing and
// stays in force until the next SetOutPath, so files for the install folder itself need the line
// above once a subfolder has been set. <Folder> comes after a backslash and brings none of its own
// at either end: "data\maps" gives "$INSTDIR\data\maps". An empty folder would leave "$INSTDIR\",
// which is why the install folder has a template of its own.
constexpr std::string_view kOutPathFolder = R"nsi(  SetOutPath "$INSTDIR\<Folder>")nsi";

// makensis reads the file at <Path> when it compiles, and the installer later writes it to the
// current output path under its file name alone. The folders in <Path> are therefore not
// recreated: "C:\build\app.exe" after an output path of "$INSTDIR\bin" is installed as
// "$INSTDIR\bin\app.exe". The quotes keep a path with spaces in one piece, and a double quote
// within the path would end the string early; UnsafeCharacterIn looks for that character among
// others.
constexpr std::string_view kFileLine = R"nsi(  File "<Path>")nsi";

// Kept files (settings, data) are installed only where no copy is: the user's edits
// survive a reinstall and an upgrade.
constexpr std::string_view kKeepExistingFiles = R"nsi(  SetOverwrite off)nsi";
// SetOverwrite applies to the File lines after it until another one changes it, not just to the
// next file. A kept file followed by an ordinary one therefore needs this line between them. Take
// app.exe, a kept settings.ini and help.chm, in that order: "off" belongs before settings.ini and
// "on" before help.chm. Without the second line an old help.chm already on the disk would stay in
// place. "On" is also what NSIS starts with, so ordinary files at the start of the list need no
// line.
constexpr std::string_view kReplaceExistingFiles = R"nsi(  SetOverwrite on)nsi";

// <Link> has no quotes around it because the two link templates below bring their own.
// <FolderPrefix> stands directly against <FileName>, so it must end in a backslash, unlike
// <Folder> in the output path line, and be empty for a file in the install folder. The prefix
// "bin\" with "tool.exe" gives "$INSTDIR\bin\tool.exe", and an empty prefix gives
// "$INSTDIR\tool.exe". A prefix without its backslash would run both names together, as in
// "bintool.exe".
constexpr std::string_view kShortcutLine =
    R"nsi(  CreateShortCut <Link> "$INSTDIR\<FolderPrefix><FileName>")nsi";

constexpr std::string_view kLink = R"nsi("$SMPROGRAMS\$STARTMENU_FOLDER\<FileName>.lnk")nsi";
// The link named after the application instead of a file. ${APPLICATION_NAME} is no placeholder of
// the template, whose values stand in angle brackets: it goes into the script as it is, and
// makensis replaces it from the define at the top. With the name "Paint Box" the link becomes
// "Paint Box.lnk". The desktop link made in CreateDesktopLink uses the same name in another
// folder. Where this link is created in place of the one above, the uninstaller has to delete this
// one as well.
constexpr std::string_view kMainProgramLink =
    R"nsi("$SMPROGRAMS\$STARTMENU_FOLDER\${APPLICATION_NAME}.lnk")nsi";

// What the uninstaller deletes: the installed files of the rows marked for removal,
// then the links of those rows that also have a shortcut.
constexpr std::string_view kInstalledFile = R"nsi("$INSTDIR\<FolderPrefix><FileName>")nsi";

// <Entry> is a complete argument with its quotes: an installed file or one of the links above.
// Delete removes files and not folders, and a file that is already gone does not stop the
// uninstaller. Where these lines go matters. Those for files belong at <FileRemovalLines>, before
// the jumps to NoStartMenuLinks, so they run even when the user chose no shortcuts. Those for
// links belong at <LinkRemovalLines>, after the jumps, since $STARTMENU_FOLDER must name a real
// folder by then. The folders come later still, because RMDir without /r fails on one that still
// holds a file.
constexpr std::string_view kRemovalLine = R"nsi(  Delete <Entry>)nsi";

// The destination folders, each removed only when nothing is left in it.
constexpr std::string_view kFolderRemovalLine = R"nsi(  RMDir "$INSTDIR\<Folder>")nsi";

// The installer's languages, and its own texts in each.
constexpr std::string_view kLanguageLine = R"nsi(  !insertmacro MUI_LANGUAGE "<Language>")nsi";
// Defines one text for one language, which the script reads as $(TextName) at run time.
// ${LANG_...} exists only once MUI_LANGUAGE has loaded that language, so these lines must follow
// the language lines, as <LanguageTexts> follows <LanguageLines> in the script. With
// UninstallLinkName and GERMAN the line begins "LangString UninstallLinkName ${LANG_GERMAN}". The
// script uses such names where Translated is set, and each needs a text in every language of the
// installer. UninstallLinkName is part of a file's name, so the uninstaller must run in the
// language of the install to find that link.
constexpr std::string_view kLanguageTextLine =
    R"nsi(  LangString <TextName> ${LANG_<LanguageId>} "<Text>")nsi";

// A row that fields.ini adds, carried by its key as the define's name.
constexpr std::string_view kExtraDefineLine = R"nsi(  !define <Define> "<Value>")nsi";

// Parses a template that consists of a single line. Each piece passed to it in TheScriptLayout is
// one line without a line break, so the first element is the whole piece. Lines added to such a
// piece would not reach the script through this function, since nothing after the first element is
// returned; a block of several lines has to be parsed as a list, as kScript is.
TemplateElement OneElement(std::string_view text) {
    // The list from ParseTemplate is a temporary that ends with this statement, so the element is
    // returned by value; a reference to it would dangle. Asking with at(0) instead of [0] means
    // that a template which parses to nothing ends in an exception and not in a read past the end
    // of the list.
    return ParseTemplate(text).at(0);
}

} // namespace

// Gives every caller the same parsed templates. `script` is the frame, and the other fields are
// the lines to be filled in and put where the frame has a block name. For a row "tool.exe" in the
// folder "bin", outPathFolder and fileLine describe its installation, shortcutLine with link its
// Start-menu entry, and removalLine with installedFile its removal. The layout is const because it
// is shared: values for one project belong in the lines made from it, never in the layout itself.
const ScriptLayout& TheScriptLayout() {
    // Built when the function is first called, and only then; C++ makes other threads that arrive
    // meanwhile wait until it is complete. If parsing throws, the layout does not count as built
    // and the next call tries again. The named fields must stand in the order in which
    // ScriptLayout declares them, or this does not compile. A field left out here does compile and
    // takes its default, so a new piece needs its template above, its field in the struct and its
    // line in this list.
    static const ScriptLayout layout{
        .script = ParseTemplate(kScript),
        .outPathInstallFolder = OneElement(kOutPathInstallFolder),
        .outPathFolder = OneElement(kOutPathFolder),
        .fileLine = OneElement(kFileLine),
        .keepExistingFiles = OneElement(kKeepExistingFiles),
        .replaceExistingFiles = OneElement(kReplaceExistingFiles),
        .shortcutLine = OneElement(kShortcutLine),
        .link = OneElement(kLink),
        .mainProgramLink = OneElement(kMainProgramLink),
        .installedFile = OneElement(kInstalledFile),
        .removalLine = OneElement(kRemovalLine),
        .folderRemovalLine = OneElement(kFolderRemovalLine),
        .extraDefineLine = OneElement(kExtraDefineLine),
        .languageLine = OneElement(kLanguageLine),
        .languageTextLine = OneElement(kLanguageTextLine),
    };
    // The reference stays valid until the program ends, since the layout is a static object, so
    // callers may keep it and need not copy it. Later calls return the same object without parsing
    // again. Code that runs while static objects are being destroyed at exit should not rely on
    // it.
    return layout;
}

} // namespace quarix
