<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CVornel_cDlg</name>
    <message><source>Calculator</source><translation>Taschenrechner</translation></message>
    <message><source>Skins</source><translation>Skins</translation></message>
    <message><source>Language</source><translation>Sprache</translation></message>
    <message><source>Help</source><translation>Hilfe</translation></message>
    <message><source>Copy Screen</source><translation>Bildschirm kopieren</translation></message>
    <message><source>Copy</source><translation>Kopieren</translation></message>
    <message><source>Paste</source><translation>Einfügen</translation></message>
    <message><source>Hide Titlebar</source><translation>Titelzeile ausblenden</translation></message>
    <message><source>Reset</source><translation>Zurücksetzen</translation></message>
    <message><source>Exit</source><translation>Beenden</translation></message>
    <message><source>QV Tavrin Help</source><translation>QV Tavrin Hilfe</translation></message>
    <message><source>Emulator Help</source><translation>Emulator-Hilfe</translation></message>
    <message><source>About</source><translation>Info</translation></message>
    <message><source>Check for Update</source><translation>Nach Updates suchen</translation></message>
    <message><source>Settings</source><translation>Einstellungen</translation></message>
    <message><source>%1: damaged file, reset to defaults. The file was kept as %2</source><translation>%1: Datei beschädigt, auf Standardwerte zurückgesetzt. Die Datei wurde aufbewahrt als %2</translation></message>
    <message><source>%1: damaged file, reset to defaults. The file could not be copied and was left in place.</source><translation>%1: Datei beschädigt, auf Standardwerte zurückgesetzt. Die Datei konnte nicht kopiert werden und blieb an ihrem Ort.</translation></message>
</context>
</TS>
