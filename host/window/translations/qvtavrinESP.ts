<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>CVornel_cDlg</name>
    <message><source>Calculator</source><translation>Calculadora</translation></message>
    <message><source>Skins</source><translation>Carátulas</translation></message>
    <message><source>Language</source><translation>Idioma</translation></message>
    <message><source>Help</source><translation>Ayuda</translation></message>
    <message><source>Copy Screen</source><translation>Copiar pantalla</translation></message>
    <message><source>Copy</source><translation>Copiar</translation></message>
    <message><source>Paste</source><translation>Pegar</translation></message>
    <message><source>Hide Titlebar</source><translation>Ocultar barra de título</translation></message>
    <message><source>Reset</source><translation>Restablecer</translation></message>
    <message><source>Exit</source><translation>Salir</translation></message>
    <message><source>QV Tavrin Help</source><translation>Ayuda de QV Tavrin</translation></message>
    <message><source>Emulator Help</source><translation>Ayuda del emulador</translation></message>
    <message><source>About</source><translation>Acerca de</translation></message>
    <message><source>Check for Update</source><translation>Buscar actualizaciones</translation></message>
    <message><source>Settings</source><translation>Ajustes</translation></message>
    <message><source>%1: damaged file, reset to defaults. The file was kept as %2</source><translation>%1: archivo dañado, se restablecieron los valores predeterminados. El archivo se guardó como %2</translation></message>
    <message><source>%1: damaged file, reset to defaults. The file could not be copied and was left in place.</source><translation>%1: archivo dañado, se restablecieron los valores predeterminados. No se pudo copiar el archivo y se dejó en su lugar.</translation></message>
</context>
</TS>
