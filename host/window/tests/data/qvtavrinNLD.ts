<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl">
<context>
    <name>CVornel_cDlg</name>
    <message><source>Calculator</source><translation>Rekenmachine</translation></message>
    <message><source>Hide Titlebar</source><translation>Titelbalk verbergen</translation></message>
</context>
</TS>
