<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>KNDebugToolbar</name>
    <message>
        <source>Debug Toolbar</source>
        <translation>Barre d&apos;outils de débogage</translation>
    </message>
</context>
<context>
    <name>KNDocksManager</name>
    <message>
        <source>Item List</source>
        <translation>Liste des éléments</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>Ajustement</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Card Editor</source>
        <translation>Éditeur de cartes</translation>
    </message>
    <message>
        <source>Quest Editor</source>
        <translation>Éditeur de quêtes</translation>
    </message>
    <message>
        <source>Internal Debug</source>
        <translation>Débogage interne</translation>
    </message>
</context>
<context>
    <name>KNLogToolbar</name>
    <message>
        <source>Tools Toolbar</source>
        <translation>Barre d&apos;outils des outils</translation>
    </message>
</context>
<context>
    <name>KNMainToolbar</name>
    <message>
        <source>Main Toolbar</source>
        <translation>Barre d&apos;outils principale</translation>
    </message>
</context>
<context>
    <name>KNReportNavigationToolbar</name>
    <message>
        <source>Main Toolbar</source>
        <translation>Barre d&apos;outils principale</translation>
    </message>
</context>
<context>
    <name>KNToolsToolbar</name>
    <message>
        <source>Tools Toolbar</source>
        <translation>Barre d&apos;outils des outils</translation>
    </message>
</context>
<context>
    <name>Korvane</name>
    <message>
        <source>Initializing...</source>
        <translation>Initialisation...</translation>
    </message>
    <message>
        <source>Software directory : </source>
        <translation>Dossier du logiciel : </translation>
    </message>
    <message>
        <source>OS local : </source>
        <translation>Langue du système : </translation>
    </message>
    <message>
        <source>Language from INI : </source>
        <translation>Langue du fichier INI : </translation>
    </message>
    <message>
        <source>Applying style &quot;</source>
        <translation>Application du style &quot;</translation>
    </message>
    <message>
        <source>%1 package(s) loaded.</source>
        <translation>%1 paquet(s) chargé(s).</translation>
    </message>
    <message>
        <source>something changed</source>
        <translation>Quelque chose a changé</translation>
    </message>
    <message>
        <source>Save your changes before leaving?</source>
        <translation>Enregistrer vos modifications avant de quitter ?</translation>
    </message>
    <message>
        <source>Don&apos;t leave</source>
        <translation>Ne pas quitter</translation>
    </message>
    <message>
        <source>The window layout could not be written to %1.</source>
        <translation>La disposition de la fenêtre n&apos;a pas pu être écrite dans %1.</translation>
    </message>
</context>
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
