<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh">
<context>
    <name>CVornel_cDlg</name>
    <message><source>Calculator</source><translation>计算器</translation></message>
    <message><source>Skins</source><translation>外观</translation></message>
    <message><source>Language</source><translation>语言</translation></message>
    <message><source>Help</source><translation>帮助</translation></message>
    <message><source>Copy Screen</source><translation>复制屏幕</translation></message>
    <message><source>Copy</source><translation>复制</translation></message>
    <message><source>Paste</source><translation>粘贴</translation></message>
    <message><source>Hide Titlebar</source><translation>隐藏标题栏</translation></message>
    <message><source>Reset</source><translation>重置</translation></message>
    <message><source>Exit</source><translation>退出</translation></message>
    <message><source>QV Tavrin Help</source><translation>QV Tavrin 帮助</translation></message>
    <message><source>Emulator Help</source><translation>模拟器帮助</translation></message>
    <message><source>About</source><translation>关于</translation></message>
    <message><source>Check for Update</source><translation>检查更新</translation></message>
    <message><source>Settings</source><translation>设置</translation></message>
    <message><source>%1: damaged file, reset to defaults. The file was kept as %2</source><translation>%1：文件已损坏，已恢复默认值。该文件已另存为 %2</translation></message>
    <message><source>%1: damaged file, reset to defaults. The file could not be copied and was left in place.</source><translation>%1：文件已损坏，已恢复默认值。无法复制该文件，已保留在原处。</translation></message>
</context>
</TS>
