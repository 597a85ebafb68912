<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_CH">
<context>
    <name>CVornel_cDlg</name>
    <message><source>Calculator</source><translation>Taschenrechner (CH)</translation></message>
    <message><source>Hide Titlebar</source><translation>Titelzeile ausblenden (CH)</translation></message>
</context>
</TS>
