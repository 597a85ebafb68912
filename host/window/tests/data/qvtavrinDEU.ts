<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CVornel_cDlg</name>
    <message><source>Calculator</source><translation>Taschenrechner</translation></message>
    <message><source>Hide Titlebar</source><translation>Titelzeile ausblenden</translation></message>
</context>
</TS>
