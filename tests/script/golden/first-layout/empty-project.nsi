;Created by QUARIX
; 
;

;--------------------------------
;Defines

  !define APPLICATION_NAME ""
  !define APPLICATION_VERSION ""
  !define APPLICATION_PUBLISHER ""
  !define APPLICATION_WEB_SITE ""
  !define INSTALL_LICENSE "(none)"
  !define INSTALL_PATH "$PROGRAMFILES\${APPLICATION_NAME}"
  !define INSTALL_GRAPHICS "nsis"

  !define APPLICATION_VERSION_MAJOR 0
  !define APPLICATION_VERSION_MINOR 0
  !define APPLICATION_VERSION_REVISION 0
;--------------------------------
;Include Modern UI

  !include "MUI.nsh"

;--------------------------------
;Configuration

  ;General
  Name "${APPLICATION_NAME} ${APPLICATION_VERSION}"
  OutFile "${APPLICATION_NAME}${APPLICATION_VERSION}.exe"

  ;Folder selection page
  InstallDir "${INSTALL_PATH}"

  ;Get install folder from registry if available
  InstallDirRegKey HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}" ""

  VIProductVersion "0.0.0.0"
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
  !define MUI_WELCOMEFINISHPAGE_BITMAP "${NSISDIR}\Contrib\Graphics\Wizard\nsis.bmp"
  ;!define MUI_WELCOMEPAGE_TITLE_3LINES

  ;Install pages
  !define MUI_HEADERIMAGE_BITMAP "${NSISDIR}\Contrib\Graphics\Header\nsis.bmp"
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
  Icon "${NSISDIR}\Contrib\Graphics\Icons\modern-install.ico"
  UninstallIcon "${NSISDIR}\Contrib\Graphics\Icons\modern-uninstall.ico"

;--------------------------------
;Installler Secions

Section "Install"

  ;Store install folder
  WriteRegStr HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}" "" $INSTDIR

  ;Files
  SetOutPath "$INSTDIR"

  ;Create uninstaller
  WriteUninstaller "Uninstall.exe"

  ;Shortcuts
  !insertmacro MUI_STARTMENU_WRITE_BEGIN Application
  CreateDirectory "$SMPROGRAMS\$STARTMENU_FOLDER"
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Uninstall ${APPLICATION_NAME}.lnk" "$INSTDIR\Uninstall.exe"
  !insertmacro MUI_STARTMENU_WRITE_END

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

SectionEnd

;--------------------------------
;Uninstall Files

Section "Uninstall"

  !insertmacro MUI_STARTMENU_GETFOLDER Application $STARTMENU_FOLDER
  Delete "$SMPROGRAMS\$STARTMENU_FOLDER\Uninstall ${APPLICATION_NAME}.lnk"
  RMDir "$SMPROGRAMS\$STARTMENU_FOLDER\"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR\"

  DeleteRegValue HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}" "Start Menu Folder"
  DeleteRegValue HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}" ""
  DeleteRegKey /ifempty HKCU "Software\${APPLICATION_PUBLISHER}\${APPLICATION_NAME}"
  DeleteRegKey /ifempty HKCU "Software\${APPLICATION_PUBLISHER}"
  DeleteRegKey HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPLICATION_NAME}"

SectionEnd

