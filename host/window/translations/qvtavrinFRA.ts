<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>CVornel_cDlg</name>
    <message><source>Calculator</source><translation>Calculatrice</translation></message>
    <message><source>Skins</source><translation>Apparence</translation></message>
    <message><source>Language</source><translation>Langue</translation></message>
    <message><source>Help</source><translation>Aide</translation></message>
    <message><source>Copy Screen</source><translation>Copier l&#x27;écran</translation></message>
    <message><source>Copy</source><translation>Copier</translation></message>
    <message><source>Paste</source><translation>Coller</translation></message>
    <message><source>Hide Titlebar</source><translation>Masquer barre de titre</translation></message>
    <message><source>Reset</source><translation>Réinitialiser</translation></message>
    <message><source>Exit</source><translation>Quitter</translation></message>
    <message><source>QV Tavrin Help</source><translation>Aide QV Tavrin</translation></message>
    <message><source>Emulator Help</source><translation>Aide de l&apos;émulateur</translation></message>
    <message><source>About</source><translation>À propos</translation></message>
    <message><source>Check for Update</source><translation>Rechercher des mises à jour</translation></message>
    <message><source>Settings</source><translation>Réglages</translation></message>
    <message><source>%1: damaged file, reset to defaults. The file was kept as %2</source><translation>%1 : fichier endommagé, valeurs par défaut rétablies. Le fichier a été conservé sous %2</translation></message>
    <message><source>%1: damaged file, reset to defaults. The file could not be copied and was left in place.</source><translation>%1 : fichier endommagé, valeurs par défaut rétablies. Le fichier n&apos;a pas pu être copié et a été laissé en place.</translation></message>
</context>
</TS>
