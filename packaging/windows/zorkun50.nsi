; The installer of Зоркун 50 for 64-bit Windows: the program and its cues into Program Files,
; a Start menu entry and an uninstaller. Built by scripts/windows:
;   makensis -DVERSION=2.3.0 -DFILES=<folder with zorkun50.exe and the cues> -DOUT=<setup.exe> zorkun50.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define NAME "Зоркун 50"
!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorkun50"

Name "${NAME}"
Caption "${NAME} ${VERSION}"
OutFile "${OUT}"
Icon "${FILES}\zorkun50.ico"
UninstallIcon "${FILES}\zorkun50.ico"
InstallDir "$PROGRAMFILES64\Zorkun50"
InstallDirRegKey HKLM "${KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails show
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка игры ${NAME}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "Команда «Зоркун»"

LoadLanguageFile "${NSISDIR}\Contrib\Language files\Russian.nlf"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${FILES}\zorkun50.exe"
  File "${FILES}\1.WAV"
  File "${FILES}\2.WAV"
  File "${FILES}\3.WAV"
  ; The program's folder is shared by every user: each keeps settings in %APPDATA%\zorkun50.
  File "${FILES}\zorkun50.shared"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\zorkun50.exe"
  WriteRegStr HKLM "${KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${KEY}" "DisplayIcon" "$INSTDIR\zorkun50.exe"
  WriteRegStr HKLM "${KEY}" "Publisher" "Команда «Зоркун»"
  WriteRegStr HKLM "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$INSTDIR\zorkun50.exe"
  Delete "$INSTDIR\1.WAV"
  Delete "$INSTDIR\2.WAV"
  Delete "$INSTDIR\3.WAV"
  Delete "$INSTDIR\zorkun50.shared"
  Delete "$INSTDIR\uninstall.exe"
  ; Only if empty: files a player put there stay.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${KEY}"
SectionEnd
