; A hand-written script, not made by Quarix
Name "Other"
OutFile "other.exe"
!define APPLICATION_NAME "Other App"
Section "Main"
  SetOutPath "$INSTDIR"
  File "C:\Build\other.exe"
  CreateShortCut "$SMPROGRAMS\Other\other.lnk" "$INSTDIR\other.exe"
SectionEnd
Section "Uninstall"
  Delete "$INSTDIR\other.exe"
SectionEnd
