<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>CVornel_cDlg</name>
    <message><source>Calculator</source><translation>Calcolatrice</translation></message>
    <message><source>Skins</source><translation>Interfacce</translation></message>
    <message><source>Language</source><translation>Lingua</translation></message>
    <message><source>Help</source><translation>Guida</translation></message>
    <message><source>Copy Screen</source><translation>Copia schermo</translation></message>
    <message><source>Copy</source><translation>Copia</translation></message>
    <message><source>Paste</source><translation>Incolla</translation></message>
    <message><source>Hide Titlebar</source><translation>Nascondi barra del titolo</translation></message>
    <message><source>Reset</source><translation>Reimposta</translation></message>
    <message><source>Exit</source><translation>Esci</translation></message>
    <message><source>QV Tavrin Help</source><translation>Guida di QV Tavrin</translation></message>
    <message><source>Emulator Help</source><translation>Guida dell&apos;emulatore</translation></message>
    <message><source>About</source><translation>Informazioni</translation></message>
    <message><source>Check for Update</source><translation>Verifica aggiornamenti</translation></message>
    <message><source>Settings</source><translation>Impostazioni</translation></message>
    <message><source>%1: damaged file, reset to defaults. The file was kept as %2</source><translation>%1: file danneggiato, ripristinati i valori predefiniti. Il file è stato conservato come %2</translation></message>
    <message><source>%1: damaged file, reset to defaults. The file could not be copied and was left in place.</source><translation>%1: file danneggiato, ripristinati i valori predefiniti. Non è stato possibile copiare il file, che è rimasto al suo posto.</translation></message>
</context>
</TS>
