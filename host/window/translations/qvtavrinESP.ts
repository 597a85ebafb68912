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
</context>
</TS>
