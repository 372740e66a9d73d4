;Created by QUARIX
;Demo v1.2
;Example Soft

;--------------------------------
;Defines

  !define APPLICATION_NAME "Demo"
  !define APPLICATION_VERSION "v1.2"
  !define APPLICATION_PUBLISHER "Example Soft"
  !define APPLICATION_WEB_SITE ""
  !define INSTALL_LICENSE "(none)"
  !define INSTALL_PATH "$PROGRAMFILES\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}"
  !define INSTALLER_FILE "${APPLICATION_NAME} ${APPLICATION_VERSION} Setup.exe"
  !define INSTALL_GRAPHICS "art"

  !define APPLICATION_VERSION_MAJOR 1
  !define APPLICATION_VERSION_MINOR 2
  !define APPLICATION_VERSION_REVISION 0
;--------------------------------
;Include Modern UI

  !include "MUI.nsh"

;--------------------------------
;Configuration

  ;General
  Name "${APPLICATION_NAME} ${APPLICATION_VERSION}"
  ;Administrator rights only where the installer writes for all users
  RequestExecutionLevel admin
  OutFile "${INSTALLER_FILE}"

  ;Folder selection page
  InstallDir "${INSTALL_PATH}"
  ;A drive root is refused with a message, not replaced by the default without a word
  AllowRootDirInstall true

  ;Get install folder from registry if available
  InstallDirRegKey HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}" ""

  VIProductVersion "1.2.0.0"
  VIAddVersionKey "FileDescription" "${APPLICATION_NAME} Installer"
  VIAddVersionKey "CompanyName" "${APPLICATION_PUBLISHER}"
  VIAddVersionKey "ProductName" "${APPLICATION_NAME} Installer"
  VIAddVersionKey "Comments" "${APPLICATION_NAME} Installer"
  ;VIAddVersionKey "LegalTrademarks" "${APPLICATION_PUBLISHER}"
  VIAddVersionKey "LegalCopyright" "${APPLICATION_PUBLISHER}"
  VIAddVersionKey "FileVersion" "${APPLICATION_VERSION}"

;--------------------------------
;Variables

  ;Var MUI_TEMP
  Var STARTMENU_FOLDER

;--------------------------------
;Interface Settings

  ;Generic settings
  !define MUI_ABORTWARNING

  ;Welcome page
  !define MUI_WELCOMEFINISHPAGE_BITMAP "nsis.bmp"
  ;!define MUI_WELCOMEPAGE_TITLE_3LINES

  ;Install pages
  !define MUI_HEADERIMAGE_BITMAP "nsis.bmp"
  !define MUI_HEADERIMAGE
  !define MUI_COMPONENTSPAGE_NODES

  ;Start Menu Folder Page Configuration
  !define MUI_STARTMENUPAGE_REGISTRY_ROOT "HKCU"
  !define MUI_STARTMENUPAGE_REGISTRY_KEY "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}"
  !define MUI_STARTMENUPAGE_REGISTRY_VALUENAME "Start Menu Folder"
  !define MUI_STARTMENUPAGE_DEFAULTFOLDER "${APPLICATION_NAME}"

  ;Finish page
  !define MUI_FINISHPAGE_LINK "Visit the ${APPLICATION_PUBLISHER} site for the latest news"
  !define MUI_FINISHPAGE_LINK_LOCATION "${APPLICATION_WEB_SITE}"
  !define MUI_FINISHPAGE_NOREBOOTSUPPORT
  ;!define MUI_FINISHPAGE_TITLE_3LINES

;--------------------------------
;Installer Pages

  !insertmacro MUI_PAGE_WELCOME
  ;!insertmacro MUI_PAGE_LICENSE "${INSTALL_LICENSE}"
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
;Languages

  !insertmacro MUI_LANGUAGE "English"
  Icon "C:\installer-art\app-install.ico"
  UninstallIcon "C:\installer-art\app-uninstall.ico"

;--------------------------------
;Installer Functions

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
FunctionEnd

  ;In: the folder in $R8. Stops the installer with a message when it is refused.
Function RefuseUnsafeInstallFolder
  StrCpy $R9 $R8
  Call IsUnsafeInstallFolder
  StrCmp $R9 1 0 +3
    MessageBox MB_ICONSTOP|MB_OK "${APPLICATION_NAME} cannot be installed into $R8: its uninstaller deletes in its folder. Choose a folder of its own, such as $PROGRAMFILES\${APPLICATION_NAME}." /SD IDOK
    Abort
FunctionEnd

  ;The folder from /D= or the registry, before any page
Function .onInit
  SetShellVarContext all
  StrCpy $R8 $INSTDIR
  Call RefuseUnsafeInstallFolder
FunctionEnd

  ;The folder page keeps the user there until the folder is one of the product's own
Function RefuseUnsafeFolderOnPage
  StrCpy $R8 $INSTDIR
  Call RefuseUnsafeInstallFolder
FunctionEnd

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
FunctionEnd

;--------------------------------
;Folders added whole, and the files they held that the list leaves out on purpose.
;Any other file in them is new since they were added: the project check names it.

  ;Added folder with its subfolders "C:\dist"
  ;Left out "demo.pdb"
  ;Added folder "C:\dist\$data"
  ;Added folder "C:\dist\gone"
  ;Left out "a.txt"
  ;Added folder "C:\dist\platforms"
  ;Left out "old.dll"
  ;Added folder "C:\dist\styles"
  ;Added folder "C:\dist\tools\bin"

;--------------------------------
;Installer Sections

Section "Install"

  ;Remove an installed version first
  Call RemovePreviousInstallation

  ;Store install folder
  WriteRegStr HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}" "" $INSTDIR

  ;Files
  SetOutPath "$INSTDIR"
  File "C:\dist\demo.exe"
  File "C:\dist\Qt6Core.dll"
  File "C:\dist\price $5.txt"
  SetOutPath "$INSTDIR\platforms"
  File "C:\dist\platforms\qwindows.dll"
  SetOutPath "$INSTDIR\styles"
  File "C:\dist\styles\qmodernwindowsstyle.dll"
  SetOutPath "$INSTDIR\tools\bin"
  File "C:\dist\tools\bin\helper.exe"
  SetOverwrite off
  File "C:\dist\tools\bin\helper.ini"
  SetOutPath "$INSTDIR\$$data"
  SetOverwrite on
  File "C:\dist\$data\cost $1.dat"
  SetOutPath "$INSTDIR"
  SetOverwrite off
  File "C:\dist\readme.txt"
  SetOverwrite on

  ;Create uninstaller
  WriteUninstaller "Uninstall.exe"

  ;Shortcuts
  !insertmacro MUI_STARTMENU_WRITE_BEGIN Application
  CreateDirectory "$SMPROGRAMS\$STARTMENU_FOLDER"
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\demo.exe.lnk" "$INSTDIR\demo.exe"
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\price $$5.txt.lnk" "$INSTDIR\price $$5.txt"
  SetOutPath "$INSTDIR\tools\bin"
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\helper.exe.lnk" "$INSTDIR\tools\bin\helper.exe"
  SetOutPath "$INSTDIR"
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\readme.txt.lnk" "$INSTDIR\readme.txt"
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Uninstall ${APPLICATION_NAME}.lnk" "$INSTDIR\Uninstall.exe"
  !insertmacro MUI_STARTMENU_WRITE_END

  ;Register uninstaller
  WriteRegExpandStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegExpandStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "DisplayName" "${APPLICATION_NAME} ${APPLICATION_VERSION}"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "DisplayIcon" "$INSTDIR\demo.exe"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "DisplayVersion" "${APPLICATION_VERSION}"
  ;WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "HelpLink" "${APP_URL}"
  WriteRegDWORD HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "VersionMajor" 1
  WriteRegDWORD HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "VersionMinor" 2
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "Publisher" "${APPLICATION_PUBLISHER}"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "URLInfoAbout" "${APPLICATION_WEB_SITE}"
  WriteRegDWORD HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "NoModify" "1"
  WriteRegDWORD HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "NoRepair" "1"
  ;The installed size in KB, as makensis counted the files of this section
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}" "EstimatedSize" $0

SectionEnd

;--------------------------------
;Uninstall Files

Section "Uninstall"

  ;Links only in the Start-menu folder the installer recorded: none when the user chose
  ;"Do not create shortcuts"
  ReadRegStr $STARTMENU_FOLDER HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}" "Start Menu Folder"
  Delete "$INSTDIR\demo.exe"
  Delete "$INSTDIR\Qt6Core.dll"
  Delete "$INSTDIR\price $$5.txt"
  Delete "$INSTDIR\platforms\qwindows.dll"
  Delete "$INSTDIR\styles\qmodernwindowsstyle.dll"
  Delete "$INSTDIR\tools\bin\helper.exe"
  Delete "$INSTDIR\$$data\cost $$1.dat"
  StrCmp $STARTMENU_FOLDER "" NoStartMenuLinks
  StrCpy $0 $STARTMENU_FOLDER 1
  StrCmp $0 ">" NoStartMenuLinks
  Delete "$SMPROGRAMS\$STARTMENU_FOLDER\demo.exe.lnk"
  Delete "$SMPROGRAMS\$STARTMENU_FOLDER\price $$5.txt.lnk"
  Delete "$SMPROGRAMS\$STARTMENU_FOLDER\helper.exe.lnk"
  Delete "$SMPROGRAMS\$STARTMENU_FOLDER\Uninstall ${APPLICATION_NAME}.lnk"
  RMDir "$SMPROGRAMS\$STARTMENU_FOLDER\"
  NoStartMenuLinks:
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR\tools\bin"
  RMDir "$INSTDIR\$$data"
  RMDir "$INSTDIR\platforms"
  RMDir "$INSTDIR\styles"
  RMDir "$INSTDIR\tools"
  RMDir "$INSTDIR\"
  RMDir "$INSTDIR\.."

  DeleteRegValue HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}" "Start Menu Folder"
  DeleteRegValue HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}" ""
  DeleteRegKey /ifempty HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}"
  DeleteRegKey /ifempty HKCU "Software\${APPLICATION_PUBLISHER}"
  DeleteRegKey HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}"

SectionEnd

;--------------------------------
;Uninstaller Functions

  ;The registry view and the users of the installation, as the installer had them
Function un.onInit
  SetShellVarContext all
FunctionEnd

