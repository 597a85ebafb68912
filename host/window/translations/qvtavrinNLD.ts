<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl">
<context>
    <name>CVornel_cDlg</name>
    <message><source>Calculator</source><translation>Rekenmachine</translation></message>
    <message><source>Skins</source><translation>Skins</translation></message>
    <message><source>Language</source><translation>Taal</translation></message>
    <message><source>Help</source><translation>Help</translation></message>
    <message><source>Copy Screen</source><translation>Scherm kopiëren</translation></message>
    <message><source>Copy</source><translation>Kopiëren</translation></message>
    <message><source>Paste</source><translation>Plakken</translation></message>
    <message><source>Hide Titlebar</source><translation>Titelbalk verbergen</translation></message>
    <message><source>Reset</source><translation>Opnieuw instellen</translation></message>
    <message><source>Exit</source><translation>Afsluiten</translation></message>
    <message><source>QV Tavrin Help</source><translation>QV Tavrin Help</translation></message>
    <message><source>Emulator Help</source><translation>Emulatorhulp</translation></message>
    <message><source>About</source><translation>Info</translation></message>
    <message><source>Check for Update</source><translation>Controleren op updates</translation></message>
    <message><source>Settings</source><translation>Instellingen</translation></message>
    <message><source>%1: damaged file, reset to defaults. The file was kept as %2</source><translation>%1: beschadigd bestand, standaardwaarden hersteld. Het bestand is bewaard als %2</translation></message>
    <message><source>%1: damaged file, reset to defaults. The file could not be copied and was left in place.</source><translation>%1: beschadigd bestand, standaardwaarden hersteld. Het bestand kon niet worden gekopieerd en is op zijn plaats gelaten.</translation></message>
</context>
</TS>
