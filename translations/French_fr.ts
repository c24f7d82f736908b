<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>QObject</name>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
    <message>
        <source>Invalid argument.</source>
        <translation>Argument invalide.</translation>
    </message>
    <message>
        <source>Unknown key.</source>
        <translation>Clé inconnue.</translation>
    </message>
</context>
</TS>
