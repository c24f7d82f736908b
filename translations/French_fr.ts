<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>KNAboutDialogClass</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Visit FB Page</source>
        <translation>Visiter la page Facebook</translation>
    </message>
</context>
<context>
    <name>KNAdjustmentDialogClass</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>KNAdjustmentWidget</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>GUID</source>
        <translation>GUID</translation>
    </message>
    <message>
        <source>Bitmap GUID</source>
        <translation>GUID de l&apos;image</translation>
    </message>
    <message>
        <source>Bitmap rect</source>
        <translation>Zone de l&apos;image</translation>
    </message>
    <message>
        <source>Destination rect</source>
        <translation>Zone cible</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Default orientation</source>
        <translation>Orientation par défaut</translation>
    </message>
    <message>
        <source>Available orientations</source>
        <translation>Orientations disponibles</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Décalage</translation>
    </message>
    <message>
        <source>Horizontal flip</source>
        <translation>Miroir horizontal</translation>
    </message>
    <message>
        <source>Vertical flip</source>
        <translation>Miroir vertical</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Aspect Ratio</source>
        <translation>Proportions</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source>Show bitmap</source>
        <translation>Afficher l&apos;image</translation>
    </message>
    <message>
        <source>Export failed</source>
        <translation>Échec de l&apos;export</translation>
    </message>
    <message>
        <source>Picture files (*.jpg *.png *.bmp)</source>
        <translation>Fichiers image (*.jpg *.png *.bmp)</translation>
    </message>
    <message>
        <source>The tile has no picture.</source>
        <translation>La tuile n&apos;a pas d&apos;image.</translation>
    </message>
    <message>
        <source>The picture could not be saved as &quot;%1&quot;: %2</source>
        <translation>L&apos;image n&apos;a pas pu être enregistrée sous «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>The bitmap could not be written to &quot;%1&quot;: %2</source>
        <translation>L&apos;image n&apos;a pas pu être écrite dans «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>KNAdjustmentWidgetClass</name>
    <message>
        <source>Update Tile</source>
        <translation>Mettre à jour la tuile</translation>
    </message>
    <message>
        <source>Copy data to clipboard</source>
        <translation>Copier les données dans le presse-papiers</translation>
    </message>
    <message>
        <source>Export Mask</source>
        <translation>Exporter le masque</translation>
    </message>
    <message>
        <source>Export final bitmap</source>
        <translation>Exporter l&apos;image finale</translation>
    </message>
    <message>
        <source>Show bitmap</source>
        <translation>Afficher l&apos;image</translation>
    </message>
    <message>
        <source>Grid on top (red)</source>
        <translation>Grille au-dessus (rouge)</translation>
    </message>
    <message>
        <source>Destination Rect on top (yellow)</source>
        <translation>Zone cible au-dessus (jaune)</translation>
    </message>
</context>
<context>
    <name>KNAssetCreator</name>
    <message>
        <source>Please add a name, it&apos;s better!</source>
        <translation>Ajoutez un nom, c&apos;est mieux&#xa0;!</translation>
    </message>
</context>
<context>
    <name>KNAssetCreatorDialog</name>
    <message>
        <source>Picture not made</source>
        <translation>Image non créée</translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; could not be made from the report package. Check that the package is complete, or choose other values.</source>
        <translation>L&apos;image «&#xa0;%1&#xa0;» n&apos;a pas pu être créée à partir du paquet de rapport. Vérifiez que le paquet est complet ou choisissez d&apos;autres valeurs.</translation>
    </message>
</context>
<context>
    <name>KNBasePackage</name>
    <message>
        <source>Cannot write the package file %1: %2</source>
        <translation>Impossible d&apos;écrire le fichier de paquet %1&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>KNBetaVersionWelcaomDialog</name>
    <message>
        <source>What&apos;s new?</source>
        <translation>Quoi de neuf&#xa0;?</translation>
    </message>
</context>
<context>
    <name>KNBetaVersionWelcaomDialogClass</name>
    <message>
        <source>Je crois que j&apos;ai bien compris et je veux prendre le risque.</source>
        <translation>Je crois que j&apos;ai bien compris et je veux prendre le risque.</translation>
    </message>
    <message>
        <source>Une BETA (en majuscules)? Non, merci!</source>
        <translation>Une BETA (en majuscules)&#xa0;? Non, merci&#xa0;!</translation>
    </message>
</context>
<context>
    <name>KNBoard</name>
    <message numerus="yes">
        <source>Board size %1 x %2 refused: each side must be between 0 and %n cells.</source>
        <translation>
            <numerusform>Taille de plateau %1 x %2 refusée&#xa0;: chaque côté doit compter entre 0 et %n case.</numerusform>
            <numerusform>Taille de plateau %1 x %2 refusée&#xa0;: chaque côté doit compter entre 0 et %n cases.</numerusform>
        </translation>
    </message>
    <message>
        <source>The board picture of %1 x %2 pixels is too large to be drawn.</source>
        <translation>L&apos;image du plateau de %1 x %2 pixels est trop grande pour être dessinée.</translation>
    </message>
</context>
<context>
    <name>KNBoardMiniature</name>
    <message>
        <source>The board miniature label of the tile &quot;%1&quot;</source>
        <translation>L&apos;étiquette de la miniature du plateau pour la tuile «&#xa0;%1&#xa0;»</translation>
    </message>
</context>
<context>
    <name>KNBoardWidgetViewport</name>
    <message>
        <source>Tile placed</source>
        <translation>Tuile posée</translation>
    </message>
    <message>
        <source>Cannot place tile</source>
        <translation>Impossible de poser la tuile</translation>
    </message>
    <message>
        <source>Tile copied</source>
        <translation>Tuile copiée</translation>
    </message>
    <message>
        <source>Tile grabbed</source>
        <translation>Tuile prise</translation>
    </message>
    <message>
        <source>OUT</source>
        <translation>Hors plateau</translation>
    </message>
    <message>
        <source>normal mode</source>
        <translation>mode normal</translation>
    </message>
    <message>
        <source>placement mode</source>
        <translation>mode placement</translation>
    </message>
    <message>
        <source>rotation mode</source>
        <translation>mode rotation</translation>
    </message>
    <message>
        <source>investigation mode</source>
        <translation>mode inspection</translation>
    </message>
</context>
<context>
    <name>KNComplexBorder</name>
    <message>
        <source>Complex border margins %1 %2 %3 %4 are out of range (0 to %5).</source>
        <translation>Les marges %1 %2 %3 %4 d&apos;une bordure complexe sortent des limites (0 à %5).</translation>
    </message>
    <message>
        <source>Complex border side %1 is too long (%2 pixels, at most %3).</source>
        <translation>Le côté %1 d&apos;une bordure complexe est trop long (%2 pixels, au plus %3).</translation>
    </message>
</context>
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
    <name>KNDocumentText</name>
    <message numerus="yes">
        <source>The text does not fit in %n column(s) of %1 pixels at most: it is cut at that height.</source>
        <translation>
            <numerusform>Le texte ne tient pas dans %n colonne de %1 pixels au plus&#xa0;: il est coupé à cette hauteur.</numerusform>
            <numerusform>Le texte ne tient pas dans %n colonnes de %1 pixels au plus&#xa0;: il est coupé à cette hauteur.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>KNDropCap</name>
    <message>
        <source>The drop cap &quot;%1&quot;</source>
        <translation>La lettrine «&#xa0;%1&#xa0;»</translation>
    </message>
</context>
<context>
    <name>KNExportDialogClass</name>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
</context>
<context>
    <name>KNFileDownloader</name>
    <message>
        <source>the reply is larger than %1 bytes</source>
        <translation>la réponse dépasse %1 octets</translation>
    </message>
    <message>
        <source>the server answered HTTP %1</source>
        <translation>le serveur a renvoyé le code HTTP %1</translation>
    </message>
    <message>
        <source>no answer within %1 ms</source>
        <translation>aucune réponse en %1 ms</translation>
    </message>
    <message>
        <source>the reply is empty</source>
        <translation>la réponse est vide</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>impossible d&apos;écrire %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Download of %1 failed: %2.</source>
        <translation>Le téléchargement de %1 a échoué&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Cannot write %1: %2.</source>
        <translation>Impossible d&apos;écrire %1&#xa0;: %2.</translation>
    </message>
</context>
<context>
    <name>KNFileOpenDialogPreviewWidget</name>
    <message>
        <source>Last save</source>
        <translation>Enregistré</translation>
    </message>
    <message>
        <source>Board size</source>
        <translation>Taille du plateau</translation>
    </message>
</context>
<context>
    <name>KNFontAndColor</name>
    <message>
        <source>The font opening &quot;%1&quot;</source>
        <translation>L&apos;ouverture de police «&#xa0;%1&#xa0;»</translation>
    </message>
</context>
<context>
    <name>KNFullPackageManagmentDialog</name>
    <message>
        <source>The thumbnail %1 could not be saved: %2</source>
        <translation>La miniature %1 n&apos;a pas pu être enregistrée&#xa0;: %2</translation>
    </message>
    <message>
        <source>Full packages managment</source>
        <translation>Gestion avancée des paquets</translation>
    </message>
    <message>
        <source>debug</source>
        <translation>débogage</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>The package catalogue %1 could not be written.
Check that the file is not read-only and that the disk has room.</source>
        <translation>Le catalogue des paquets %1 n&apos;a pas pu être écrit.
Vérifiez que le fichier n&apos;est pas en lecture seule et qu&apos;il reste de la place sur le disque.</translation>
    </message>
    <message>
        <source>The package &quot;%1&quot; is not installed, so it has no folder to compress.</source>
        <translation>Le paquet «&#xa0;%1&#xa0;» n&apos;est pas installé&#xa0;: il n&apos;a aucun dossier à compresser.</translation>
    </message>
    <message>
        <source>Error while compressing the package!</source>
        <translation>Erreur lors de la compression du paquet&#xa0;!</translation>
    </message>
    <message>
        <source>The earlier package %1 could not be removed.</source>
        <translation>L&apos;ancien paquet %1 n&apos;a pas pu être supprimé.</translation>
    </message>
    <message>
        <source>Compress : </source>
        <translation>Compression&#xa0;: </translation>
    </message>
    <message>
        <source> to </source>
        <translation> vers </translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Package compression ok!</source>
        <translation>Paquet compressé&#xa0;!</translation>
    </message>
</context>
<context>
    <name>KNFullPackageManagmentDialogClass</name>
    <message>
        <source>Create WWW List</source>
        <translation>Créer la liste pour le serveur</translation>
    </message>
    <message>
        <source>Upgrade to next version</source>
        <translation>Passer à la version suivante</translation>
    </message>
    <message>
        <source>Downgrade to previous version</source>
        <translation>Revenir à la version précédente</translation>
    </message>
    <message>
        <source>Compress</source>
        <translation>Compresser</translation>
    </message>
</context>
<context>
    <name>KNGettingtartedWidgetClass</name>
    <message>
        <source>Name of the action</source>
        <translation>Nom de l&apos;action</translation>
    </message>
    <message>
        <source>Brief description</source>
        <translation>Brève description</translation>
    </message>
</context>
<context>
    <name>KNGlobalActions</name>
    <message>
        <source>Export report as...</source>
        <translation>Exporter le rapport sous...</translation>
    </message>
    <message>
        <source>PDF file (*.pdf)</source>
        <translation>Fichier PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Ok!</source>
        <translation>Export terminé</translation>
    </message>
    <message>
        <source>Export ok!</source>
        <translation>Le rapport a été exporté.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>The report could not be exported to &quot;%1&quot;. Check that the folder exists and can be written, then try again.</source>
        <translation>Le rapport n&apos;a pas pu être exporté vers «&#xa0;%1&#xa0;». Vérifiez que le dossier existe et qu&apos;il est accessible en écriture, puis réessayez.</translation>
    </message>
</context>
<context>
    <name>KNIniText</name>
    <message>
        <source>nothing</source>
        <translation>rien</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 octets</translation>
    </message>
    <message>
        <source>a %1</source>
        <translation>un %1</translation>
    </message>
    <message>
        <source>the copy to read back cannot be created</source>
        <translation>la copie à relire ne peut pas être créée</translation>
    </message>
    <message>
        <source>the copy to read back cannot be written</source>
        <translation>la copie à relire ne peut pas être écrite</translation>
    </message>
    <message>
        <source>the text does not read back as an ini file</source>
        <translation>le texte ne se relit pas comme un fichier ini</translation>
    </message>
    <message>
        <source>the key &quot;%1&quot; does not read back</source>
        <translation>la clé «&#xa0;%1&#xa0;» ne se relit pas</translation>
    </message>
    <message>
        <source>the key &quot;%1&quot; reads back but was not written</source>
        <translation>la clé «&#xa0;%1&#xa0;» se relit mais n&apos;a pas été écrite</translation>
    </message>
    <message>
        <source>the key &quot;%1&quot; reads back with other content than its %2</source>
        <translation>la clé «&#xa0;%1&#xa0;» se relit avec un autre contenu que son %2</translation>
    </message>
    <message>
        <source>the key &quot;%1&quot; reads back as %2 instead of %3</source>
        <translation>la clé «&#xa0;%1&#xa0;» se relit comme %2 au lieu de %3</translation>
    </message>
</context>
<context>
    <name>KNItemList</name>
    <message>
        <source>The item list caption of the tile &quot;%1&quot;</source>
        <translation>La légende de la tuile «&#xa0;%1&#xa0;» dans la liste des éléments</translation>
    </message>
</context>
<context>
    <name>KNLevelstoolbar</name>
    <message>
        <source>Grid level</source>
        <translation>Niveau de la grille</translation>
    </message>
    <message>
        <source>Text Level</source>
        <translation>Niveau des textes</translation>
    </message>
    <message>
        <source>Shadows</source>
        <translation>Ombres</translation>
    </message>
    <message>
        <source>Reporting tools</source>
        <translation>Outils de rapport</translation>
    </message>
    <message>
        <source>Level Toolbar</source>
        <translation>Barre d&apos;outils des niveaux</translation>
    </message>
    <message>
        <source>Display tile position</source>
        <translation>Afficher la position des tuiles</translation>
    </message>
    <message>
        <source>Display fill information</source>
        <translation>Afficher les informations de remplissage</translation>
    </message>
</context>
<context>
    <name>KNLogDisplayDialog</name>
    <message>
        <source>Display log</source>
        <translation>Afficher le journal</translation>
    </message>
</context>
<context>
    <name>KNLogToolbar</name>
    <message>
        <source>Tools Toolbar</source>
        <translation>Barre d&apos;outils Outils</translation>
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
    <name>KNMenuBar</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message>
        <source>&amp;Revert</source>
        <translation>&amp;Revenir à l&apos;état enregistré</translation>
    </message>
    <message>
        <source>Open Recent...</source>
        <translation>Ouvrir un projet récent...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Save &amp;As</source>
        <translation>Enregistrer &amp;sous</translation>
    </message>
    <message>
        <source>&amp;Close Project</source>
        <translation>&amp;Fermer le projet</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Outils</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Exporter</translation>
    </message>
    <message>
        <source>Resize &amp;board</source>
        <translation>Redimensionner le &amp;plateau</translation>
    </message>
    <message>
        <source>Adj&amp;ust items count</source>
        <translation>A&amp;juster le nombre de tuiles</translation>
    </message>
    <message>
        <source>Manage current projet add-ons</source>
        <translation>Gérer les extensions du projet</translation>
    </message>
    <message>
        <source>Manage Cross-Overs</source>
        <translation>Gérer les cross-overs</translation>
    </message>
    <message>
        <source>Visibility Codes Calculator</source>
        <translation>Calculateur de codes de visibilité</translation>
    </message>
    <message>
        <source>Tile Machine</source>
        <translation>Machine à tuiles</translation>
    </message>
    <message>
        <source>Download packages</source>
        <translation>Télécharger des paquets</translation>
    </message>
    <message>
        <source>Restart Package manager</source>
        <translation>Relancer le gestionnaire de paquets</translation>
    </message>
    <message>
        <source>Open Package Folder</source>
        <translation>Ouvrir le dossier des paquets</translation>
    </message>
    <message>
        <source>&amp;Keys</source>
        <translation>&amp;Commandes</translation>
    </message>
    <message>
        <source>Switch between editors (board and report)</source>
        <translation>Basculer entre les éditeurs (plateau et rapport)</translation>
    </message>
    <message>
        <source>Switch &amp;main modes (normal / placement)</source>
        <translation>Changer de &amp;mode (normal / placement)</translation>
    </message>
    <message>
        <source>&amp;Inspector</source>
        <translation>&amp;Inspecteur</translation>
    </message>
    <message>
        <source>&amp;Rotate</source>
        <translation>&amp;Pivoter</translation>
    </message>
    <message>
        <source>Add &amp;text</source>
        <translation>Ajouter un te&amp;xte</translation>
    </message>
    <message>
        <source>&amp;Next linked tile</source>
        <translation>Tuile &amp;liée suivante</translation>
    </message>
    <message>
        <source>Next &amp;option</source>
        <translation>&amp;Option suivante</translation>
    </message>
    <message>
        <source>Previous valid tile (&amp;[)</source>
        <translation>Tuile valide précédente (&amp;[)</translation>
    </message>
    <message>
        <source>Next valid tile (&amp;])</source>
        <translation>Tuile valide suivante (&amp;])</translation>
    </message>
    <message>
        <source>Zoom in (&amp;+)</source>
        <translation>Zoom avant (&amp;+)</translation>
    </message>
    <message>
        <source>Zoom reset (&amp;*)</source>
        <translation>Réinitialiser le zoom (&amp;*)</translation>
    </message>
    <message>
        <source>Zoom out (&amp;-)</source>
        <translation>Zoom arrière (&amp;-)</translation>
    </message>
    <message>
        <source>First page of the report.</source>
        <translation>Première page du rapport.</translation>
    </message>
    <message>
        <source>Previous page of the report.</source>
        <translation>Page précédente du rapport.</translation>
    </message>
    <message>
        <source>Next page of the report.</source>
        <translation>Page suivante du rapport.</translation>
    </message>
    <message>
        <source>Last page of the report.</source>
        <translation>Dernière page du rapport.</translation>
    </message>
    <message>
        <source>&amp;Levels</source>
        <translation>&amp;Niveaux</translation>
    </message>
    <message>
        <source>Grid Level</source>
        <translation>Niveau de la grille</translation>
    </message>
    <message>
        <source>Text Level</source>
        <translation>Niveau des textes</translation>
    </message>
    <message>
        <source>Shadows</source>
        <translation>Ombres</translation>
    </message>
    <message>
        <source>Editor tools</source>
        <translation>Outils de l&apos;éditeur</translation>
    </message>
    <message>
        <source>(un)lock : text Level</source>
        <translation>(dé)verrouiller&#xa0;: niveau des textes</translation>
    </message>
    <message>
        <source>(un)lock : </source>
        <translation>(dé)verrouiller&#xa0;: </translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;log</source>
        <translation>&amp;Journal</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Paramètres</translation>
    </message>
    <message>
        <source>&amp;Reporting</source>
        <translation>&amp;Rapports</translation>
    </message>
    <message>
        <source>Ca&amp;rd</source>
        <translation>Ca&amp;rte</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Load a report</source>
        <translation>Charger un rapport</translation>
    </message>
    <message>
        <source>Close current report</source>
        <translation>Fermer le rapport en cours</translation>
    </message>
    <message>
        <source>&amp;Windows</source>
        <translation>F&amp;enêtres</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Raccourcis</translation>
    </message>
    <message>
        <source>View help</source>
        <translation>Afficher l&apos;aide</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Velmora - Forum</source>
        <translation>Velmora - Forum</translation>
    </message>
    <message>
        <source>Velmora - Facebook</source>
        <translation>Velmora - Facebook</translation>
    </message>
    <message>
        <source>Ostravo - Youtube Channel</source>
        <translation>Ostravo - Chaîne Youtube</translation>
    </message>
    <message>
        <source>Ostravo - Youtube Facebook</source>
        <translation>Ostravo - Facebook</translation>
    </message>
    <message>
        <source>Donation</source>
        <translation>Don</translation>
    </message>
    <message>
        <source>Buy me a cofee! (tipeee)</source>
        <translation>Offrez-moi un café&#xa0;! (tipeee)</translation>
    </message>
    <message>
        <source>Recent list</source>
        <translation>Liste des projets récents</translation>
    </message>
    <message>
        <source>Need help?</source>
        <translation>Besoin d&apos;aide&#xa0;?</translation>
    </message>
    <message>
        <source>You&apos;ll have it... later!</source>
        <translation>Vous l&apos;aurez... plus tard&#xa0;!</translation>
    </message>
</context>
<context>
    <name>KNMessageBox</name>
    <message>
        <source>Button3</source>
        <translation>Bouton 3</translation>
    </message>
    <message>
        <source>Button2</source>
        <translation>Bouton 2</translation>
    </message>
    <message>
        <source>Button1</source>
        <translation>Bouton 1</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Yes, and don&apos;t ask again.</source>
        <translation>Oui, et ne plus demander.</translation>
    </message>
    <message>
        <source>No, and don&apos;t ask again.</source>
        <translation>Non, et ne plus demander.</translation>
    </message>
    <message>
        <source>Ok, and don&apos;t ask again.</source>
        <translation>OK, et ne plus demander.</translation>
    </message>
    <message>
        <source>Cancel, and don&apos;t ask again.</source>
        <translation>Annuler, et ne plus demander.</translation>
    </message>
</context>
<context>
    <name>KNMissionExportDialogClass</name>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
</context>
<context>
    <name>KNModelSelectionDialog</name>
    <message>
        <source>Select a model</source>
        <translation>Choisir un modèle</translation>
    </message>
    <message>
        <source>No model selected!</source>
        <translation>Aucun modèle choisi&#xa0;!</translation>
    </message>
    <message>
        <source>Please select a model.</source>
        <translation>Veuillez choisir un modèle.</translation>
    </message>
</context>
<context>
    <name>KNModelSelectionDialogClass</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>KNNewFileDialogV2</name>
    <message>
        <source>New project</source>
        <translation>Nouveau projet</translation>
    </message>
    <message>
        <source>The new project could not be written; see the log for the reason.</source>
        <translation>Le nouveau projet n&apos;a pas pu être écrit&#xa0;; la raison figure dans le journal.</translation>
    </message>
    <message>
        <source>Please select at least a game.</source>
        <translation>Veuillez choisir au moins un jeu.</translation>
    </message>
    <message>
        <source>The template file &quot;%1&quot; was not found in the package.</source>
        <translation>Le fichier du gabarit «&#xa0;%1&#xa0;» est introuvable dans le paquet.</translation>
    </message>
    <message>
        <source>The new project could not be written: %1</source>
        <translation>Le nouveau projet n&apos;a pas pu être écrit&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>KNNewFileDialogV2Class</name>
    <message>
        <source>Create</source>
        <translation>Créer</translation>
    </message>
</context>
<context>
    <name>KNNewFileWidget</name>
    <message>
        <source>New project</source>
        <translation>Nouveau projet</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Jeu</translation>
    </message>
    <message>
        <source>Add-on</source>
        <translation>Extension</translation>
    </message>
    <message>
        <source>Templates</source>
        <translation>Gabarits</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Board options</source>
        <translation>Plateau</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Rapport</translation>
    </message>
    <message>
        <source>none.&lt;br&gt;</source>
        <translation>aucun.&lt;br&gt;</translation>
    </message>
    <message>
        <source>Reporting</source>
        <translation>Rapports</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>&lt;Custom&gt;</source>
        <translation>&lt;Personnalisé&gt;</translation>
    </message>
    <message>
        <source>Author:</source>
        <translation>Auteur&#xa0;:</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version&#xa0;:</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Liens</translation>
    </message>
    <message>
        <source>Link &quot;%1&quot; of the game page is no web address; it is not opened.</source>
        <translation>Le lien «&#xa0;%1&#xa0;» de la page du jeu n&apos;est pas une adresse web&#xa0;: il n&apos;est pas ouvert.</translation>
    </message>
    <message>
        <source>The template &quot;%1&quot; is not in the package &quot;%2&quot;.</source>
        <translation>Le gabarit «&#xa0;%1&#xa0;» ne figure pas dans le paquet «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>Impossible d&apos;écrire «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>The template&apos;s file name &quot;%1&quot; points outside its package.</source>
        <translation>Le nom de fichier du gabarit, «&#xa0;%1&#xa0;», mène hors de son paquet.</translation>
    </message>
    <message>
        <source>The template &quot;%1&quot; is too large.</source>
        <translation>Le gabarit «&#xa0;%1&#xa0;» est trop volumineux.</translation>
    </message>
    <message>
        <source>Cannot replace &quot;%1&quot;: %2</source>
        <translation>Impossible de remplacer «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>Cannot read the template &quot;%1&quot;: it is too large.</source>
        <translation>Impossible de lire le gabarit «&#xa0;%1&#xa0;»&#xa0;: il est trop volumineux.</translation>
    </message>
    <message>
        <source>Cannot read the template &quot;%1&quot;: %2</source>
        <translation>Impossible de lire le gabarit «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>KNNewFileWidgetClass</name>
    <message>
        <source>Game</source>
        <translation>Jeu</translation>
    </message>
    <message>
        <source>Add-on</source>
        <translation>Extension</translation>
    </message>
    <message>
        <source>Templates</source>
        <translation>Gabarits</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Global options</source>
        <translation>Options générales</translation>
    </message>
    <message>
        <source>Custom board options</source>
        <translation>Options de plateau personnalisées</translation>
    </message>
</context>
<context>
    <name>KNNewPackageDialog</name>
    <message>
        <source>Create a new package</source>
        <translation>Créer un nouveau paquet</translation>
    </message>
    <message>
        <source>Game Name</source>
        <translation>Nom du jeu</translation>
    </message>
    <message>
        <source>Author Name</source>
        <translation>Nom de l&apos;auteur</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Base GUID</source>
        <translation>GUID de base</translation>
    </message>
    <message>
        <source>Global configuration</source>
        <translation>Configuration générale</translation>
    </message>
    <message>
        <source>PNG files</source>
        <translation>Fichiers PNG</translation>
    </message>
    <message>
        <source>JPG files</source>
        <translation>Fichiers JPG</translation>
    </message>
    <message>
        <source>BMP files</source>
        <translation>Fichiers BMP</translation>
    </message>
    <message>
        <source>Auto [bitmap] section</source>
        <translation>Section [bitmap] automatique</translation>
    </message>
    <message>
        <source>Bitmap list</source>
        <translation>Liste des images</translation>
    </message>
    <message>
        <source>Grid configuration</source>
        <translation>Configuration de la grille</translation>
    </message>
    <message>
        <source>Element width</source>
        <translation>Largeur d&apos;un élément</translation>
    </message>
    <message>
        <source>Element height</source>
        <translation>Hauteur d&apos;un élément</translation>
    </message>
    <message>
        <source>Board type</source>
        <translation>Type de plateau</translation>
    </message>
    <message>
        <source>Default Script</source>
        <translation>Script par défaut</translation>
    </message>
    <message>
        <source>GUID</source>
        <translation>GUID</translation>
    </message>
    <message>
        <source>Board width</source>
        <translation>Largeur du plateau</translation>
    </message>
    <message>
        <source>Board height</source>
        <translation>Hauteur du plateau</translation>
    </message>
    <message>
        <source>destination directory</source>
        <translation>dossier de destination</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Choose the folder of the new package first.</source>
        <translation>Choisissez d&apos;abord le dossier du nouveau paquet.</translation>
    </message>
    <message>
        <source>The base GUID must contains at least 10 digits</source>
        <translation>Le GUID de base doit contenir au moins 10 chiffres</translation>
    </message>
    <message>
        <source>Continue?</source>
        <translation>Continuer&#xa0;?</translation>
    </message>
    <message>
        <source> already exists, continue?</source>
        <translation> existe déjà, continuer&#xa0;?</translation>
    </message>
    <message>
        <source>The package files could not be written in &quot;%1&quot;.
Check that the folder exists and that you may write in it.</source>
        <translation>Les fichiers du paquet n&apos;ont pas pu être écrits dans «&#xa0;%1&#xa0;».
Vérifiez que le dossier existe et que vous pouvez y écrire.</translation>
    </message>
    <message>
        <source>Export ok</source>
        <translation>Paquet créé</translation>
    </message>
</context>
<context>
    <name>KNNewPackageDialogClass</name>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>KNPackManagmentDialog</name>
    <message>
        <source>Package Managment</source>
        <translation>Gestion des paquets</translation>
    </message>
</context>
<context>
    <name>KNPackManagmentDialogClass</name>
    <message>
        <source>Package managment</source>
        <translation>Gestion des paquets</translation>
    </message>
    <message>
        <source>Create a new package</source>
        <translation>Créer un nouveau paquet</translation>
    </message>
    <message>
        <source>Compress a package</source>
        <translation>Compresser un paquet</translation>
    </message>
    <message>
        <source>Uncompress a package</source>
        <translation>Décompresser un paquet</translation>
    </message>
    <message>
        <source>Check a package (folder)</source>
        <translation>Vérifier un paquet (dossier)</translation>
    </message>
    <message>
        <source>Check a package (.pack)</source>
        <translation>Vérifier un paquet (.pack)</translation>
    </message>
    <message>
        <source>Open package folder</source>
        <translation>Ouvrir le dossier des paquets</translation>
    </message>
    <message>
        <source>Full package managment</source>
        <translation>Gestion avancée des paquets</translation>
    </message>
</context>
<context>
    <name>KNPackage</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Select project (pakcage) directory</source>
        <translation>Choisir le dossier du paquet</translation>
    </message>
    <message>
        <source>Select package name</source>
        <translation>Choisir le nom du paquet</translation>
    </message>
    <message>
        <source>Unable to replace the file</source>
        <translation>Impossible de remplacer le fichier</translation>
    </message>
    <message>
        <source>Error while compressing the package!</source>
        <translation>Erreur lors de la compression du paquet&#xa0;!</translation>
    </message>
    <message>
        <source>We are ok!</source>
        <translation>Tout est bon&#xa0;!</translation>
    </message>
    <message>
        <source>Package compressed!</source>
        <translation>Paquet compressé&#xa0;!</translation>
    </message>
    <message>
        <source>Select package</source>
        <translation>Choisir un paquet</translation>
    </message>
    <message>
        <source>Select destination directory</source>
        <translation>Choisir le dossier de destination</translation>
    </message>
    <message>
        <source>Destination folder not empty!</source>
        <translation>Le dossier de destination n&apos;est pas vide&#xa0;!</translation>
    </message>
    <message>
        <source>The destination folder is not empty.
If you continue, the directory will be emptied before continuing.</source>
        <translation>Le dossier de destination n&apos;est pas vide.
Si vous continuez, il sera vidé avant de poursuivre.</translation>
    </message>
    <message>
        <source>Error while cleaning the destination folder!</source>
        <translation>Erreur lors du nettoyage du dossier de destination&#xa0;!</translation>
    </message>
    <message>
        <source>Error while uncompressing the package!</source>
        <translation>Erreur lors de la décompression du paquet&#xa0;!</translation>
    </message>
    <message>
        <source>Package uncompressed.
Do you want to delete the original package?</source>
        <translation>Paquet décompressé.
Voulez-vous supprimer le paquet d&apos;origine&#xa0;?</translation>
    </message>
    <message>
        <source>Error while removing the package!</source>
        <translation>Erreur lors de la suppression du paquet&#xa0;!</translation>
    </message>
    <message>
        <source>The pack ends before its end marker.</source>
        <translation>Le fichier .pack s&apos;arrête avant sa marque de fin.</translation>
    </message>
    <message>
        <source>The pack holds a damaged record name.</source>
        <translation>Le fichier .pack contient un nom d&apos;entrée endommagé.</translation>
    </message>
    <message>
        <source>The pack ends inside record &quot;%1&quot;.</source>
        <translation>Le fichier .pack s&apos;arrête au milieu de l&apos;entrée «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Record &quot;%1&quot; has an impossible size.</source>
        <translation>L&apos;entrée «&#xa0;%1&#xa0;» a une taille impossible.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is larger than %2 MiB.</source>
        <translation>«&#xa0;%1&#xa0;» dépasse %2&#xa0;Mio.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not in the package &quot;%2&quot;.</source>
        <translation>«&#xa0;%1&#xa0;» ne figure pas dans le paquet «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>Record name &quot;%1&quot; refused: only a file name is allowed.</source>
        <translation>Nom d&apos;entrée «&#xa0;%1&#xa0;» refusé&#xa0;: seul un nom de fichier est permis.</translation>
    </message>
    <message>
        <source>Record &quot;%1&quot; appears twice.</source>
        <translation>L&apos;entrée «&#xa0;%1&#xa0;» figure deux fois.</translation>
    </message>
    <message>
        <source>File name &quot;%1&quot; refused: only a file name is allowed.</source>
        <translation>Nom de fichier «&#xa0;%1&#xa0;» refusé&#xa0;: seul un nom de fichier est permis.</translation>
    </message>
    <message>
        <source>Record &quot;%1&quot; is damaged.</source>
        <translation>L&apos;entrée «&#xa0;%1&#xa0;» est endommagée.</translation>
    </message>
    <message>
        <source>Record &quot;%1&quot; is too large.</source>
        <translation>L&apos;entrée «&#xa0;%1&#xa0;» est trop grande.</translation>
    </message>
    <message>
        <source>Record &quot;%1&quot; cannot be decompressed.</source>
        <translation>L&apos;entrée «&#xa0;%1&#xa0;» ne peut pas être décompressée.</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; refused: a link is in its place.</source>
        <translation>Fichier «&#xa0;%1&#xa0;» refusé&#xa0;: un lien occupe sa place.</translation>
    </message>
    <message>
        <source>Record &quot;%1&quot; would overwrite the pack itself.</source>
        <translation>L&apos;entrée «&#xa0;%1&#xa0;» écraserait le fichier .pack lui-même.</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;.</source>
        <translation>Impossible de lire «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>The directory &quot;%1&quot; doesn&apos;t exist.</source>
        <translation>Le dossier «&#xa0;%1&#xa0;» n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2.</source>
        <translation>Impossible d&apos;écrire «&#xa0;%1&#xa0;»&#xa0;: %2.</translation>
    </message>
</context>
<context>
    <name>KNPackageDownloadDialog</name>
    <message>
        <source>Package download manager</source>
        <translation>Gestionnaire de téléchargement des paquets</translation>
    </message>
    <message>
        <source>The package list could not be downloaded: %1.
Check your connection and open the package download manager again.</source>
        <translation>La liste des paquets n&apos;a pas pu être téléchargée&#xa0;: %1.
Vérifiez votre connexion et rouvrez le gestionnaire de téléchargement des paquets.</translation>
    </message>
    <message>
        <source>Package download manager (server list release : </source>
        <translation>Gestionnaire de téléchargement des paquets (version de la liste du serveur&#xa0;: </translation>
    </message>
</context>
<context>
    <name>KNPackageDownloadDialogClass</name>
    <message>
        <source>Loading package list, please wait...</source>
        <translation>Chargement de la liste des paquets, veuillez patienter...</translation>
    </message>
</context>
<context>
    <name>KNPackageDownloadListWidget</name>
    <message>
        <source>Game name</source>
        <translation>Nom du jeu</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Auteur</translation>
    </message>
    <message>
        <source>T</source>
        <translation>T</translation>
    </message>
    <message>
        <source>version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>The package list release could not be saved.</source>
        <translation>La version de la liste des paquets n&apos;a pas pu être enregistrée.</translation>
    </message>
    <message>
        <source>!Version!</source>
        <translation>!Version!</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>Get</source>
        <translation>Obtenir</translation>
    </message>
    <message>
        <source>In library</source>
        <translation>Installé</translation>
    </message>
    <message>
        <source>!Main pck!</source>
        <translation>Jeu requis</translation>
    </message>
    <message>
        <source>Sure ?</source>
        <translation>Confirmer la suppression</translation>
    </message>
    <message>
        <source>Do you want to remove this package?</source>
        <translation>Voulez-vous supprimer ce paquet&#xa0;?</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Package removed.</source>
        <translation>Paquet supprimé.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Impossible to delete the package.</source>
        <translation>Impossible de supprimer le paquet.</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
</context>
<context>
    <name>KNPackageDownloadPCKDialog</name>
    <message>
        <source>Downloading new package</source>
        <translation>Téléchargement d&apos;un nouveau paquet</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>the name does not end with &quot;.pack&quot;</source>
        <translation>le nom ne se termine pas par «&#xa0;.pack&#xa0;»</translation>
    </message>
    <message>
        <source>the name holds a folder separator</source>
        <translation>le nom contient un séparateur de dossiers</translation>
    </message>
    <message>
        <source>the name holds &quot;..&quot;</source>
        <translation>le nom contient «&#xa0;..&#xa0;»</translation>
    </message>
    <message>
        <source>the name holds a NUL character</source>
        <translation>le nom contient un caractère NUL</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1 failed: %2.</source>
        <translation>Échec de l&apos;étape «&#xa0;%1&#xa0;»&#xa0;: %2.</translation>
    </message>
    <message>
        <source>refused package name &quot;%1&quot;: %2</source>
        <translation>nom de paquet «&#xa0;%1&#xa0;» refusé&#xa0;: %2</translation>
    </message>
    <message>
        <source>the reply is empty</source>
        <translation>la réponse est vide</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>impossible d&apos;écrire %1</translation>
    </message>
    <message>
        <source>the received file does not load as a package</source>
        <translation>le fichier reçu ne se charge pas comme un paquet</translation>
    </message>
    <message>
        <source>%1 is not a package file</source>
        <translation>%1 n&apos;est pas un fichier de paquet</translation>
    </message>
    <message>
        <source>cannot move %1 aside</source>
        <translation>impossible de mettre %1 de côté</translation>
    </message>
    <message>
        <source>%1 already exists</source>
        <translation>%1 existe déjà</translation>
    </message>
    <message>
        <source>the package &quot;%1&quot; with number %2 and version %3 was not registered</source>
        <translation>le paquet «&#xa0;%1&#xa0;» de numéro %2 et de version %3 n&apos;a pas été inscrit dans la liste des paquets</translation>
    </message>
    <message>
        <source>Cannot put %1 back; the replaced package waits in %2.</source>
        <translation>Impossible de remettre %1 en place&#xa0;; le paquet remplacé attend dans %2.</translation>
    </message>
</context>
<context>
    <name>KNPackageDownloadPCKDialogClass</name>
    <message>
        <source>Downloading package</source>
        <translation>Téléchargement du paquet</translation>
    </message>
    <message>
        <source>Checking package</source>
        <translation>Vérification du paquet</translation>
    </message>
    <message>
        <source>Removing old package</source>
        <translation>Suppression de l&apos;ancien paquet</translation>
    </message>
    <message>
        <source>Moving to directory</source>
        <translation>Déplacement vers le dossier</translation>
    </message>
    <message>
        <source>Relaunching manager</source>
        <translation>Relance du gestionnaire</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>KNPackageTester</name>
    <message>
        <source>Select package directory</source>
        <translation>Choisir le dossier du paquet</translation>
    </message>
    <message>
        <source>Select package</source>
        <translation>Choisir un paquet</translation>
    </message>
    <message>
        <source>Well done!</source>
        <translation>Bravo&#xa0;!</translation>
    </message>
    <message>
        <source>No errors found in the package!
Display the log?</source>
        <translation>Aucune erreur trouvée dans le paquet&#xa0;!
Afficher le journal&#xa0;?</translation>
    </message>
    <message>
        <source>Warnings: %1 (listed in the log).</source>
        <translation>Avertissements&#xa0;: %1 (consignés dans le journal).</translation>
    </message>
</context>
<context>
    <name>KNPictureExportDialog</name>
    <message>
        <source>Export your creation</source>
        <translation>Exporter l&apos;image du plateau</translation>
    </message>
    <message>
        <source>Various</source>
        <translation>Divers</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Couleur de fond</translation>
    </message>
    <message>
        <source>Picture size</source>
        <translation>Taille de l&apos;image</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Lock ratio</source>
        <translation>Proportions fixes</translation>
    </message>
    <message>
        <source>Reset size</source>
        <translation>Taille d&apos;origine</translation>
    </message>
    <message>
        <source>Exported levels</source>
        <translation>Niveaux exportés</translation>
    </message>
    <message>
        <source>Grid Level</source>
        <translation>Niveau de la grille</translation>
    </message>
    <message>
        <source>Text level</source>
        <translation>Niveau des textes</translation>
    </message>
    <message>
        <source>Image option</source>
        <translation>Options de l&apos;image</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>The picture of %1 x %2 pixels is too large to be exported.</source>
        <translation>L&apos;image de %1 x %2 pixels est trop grande pour être exportée.</translation>
    </message>
    <message>
        <source>Replace ?</source>
        <translation>Remplacer&#xa0;?</translation>
    </message>
    <message>
        <source>The file already exists. Replace?</source>
        <translation>Le fichier existe déjà. Le remplacer&#xa0;?</translation>
    </message>
    <message>
        <source>The picture could not be exported to %1: %2</source>
        <translation>L&apos;image n&apos;a pas pu être exportée vers %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Something goes wrong when exporting.</source>
        <translation>Un problème est survenu pendant l&apos;export.</translation>
    </message>
    <message>
        <source>Export ok</source>
        <translation>Export réussi</translation>
    </message>
    <message>
        <source>Cannot find picture.</source>
        <translation>Image introuvable.</translation>
    </message>
    <message>
        <source>Image copied to clipbboard</source>
        <translation>Image copiée dans le presse-papiers</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>No file name is given.</source>
        <translation>Aucun nom de fichier n&apos;est indiqué.</translation>
    </message>
</context>
<context>
    <name>KNPictureExportDialogClass</name>
    <message>
        <source>Filename</source>
        <translation>Nom du fichier</translation>
    </message>
    <message>
        <source>Choose file</source>
        <translation>Choisir le fichier</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Export image</source>
        <translation>Exporter l&apos;image</translation>
    </message>
    <message>
        <source>Open image (default application)</source>
        <translation>Ouvrir l&apos;image (application par défaut)</translation>
    </message>
    <message>
        <source>Copy image to clipboard</source>
        <translation>Copier l&apos;image dans le presse-papiers</translation>
    </message>
    <message>
        <source>Open containing folder</source>
        <translation>Ouvrir le dossier de l&apos;image</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>KNPlainPaste</name>
    <message>
        <source>A pasted text</source>
        <translation>Un texte collé</translation>
    </message>
</context>
<context>
    <name>KNPlatform</name>
    <message>
        <source>The desktop could not open %1.</source>
        <translation>Le bureau n&apos;a pas pu ouvrir %1.</translation>
    </message>
    <message>
        <source>VELMORA_SERVER_URL &quot;%1&quot; refused: only https, or http on a loopback host, is allowed. Using the built-in server address.</source>
        <translation>Adresse VELMORA_SERVER_URL «&#xa0;%1&#xa0;» refusée&#xa0;: seul https, ou http vers cet ordinateur, est accepté. L&apos;adresse intégrée du serveur est utilisée.</translation>
    </message>
    <message>
        <source>the name is empty</source>
        <translation>le nom est vide</translation>
    </message>
    <message>
        <source>the name holds a NUL character</source>
        <translation>le nom contient un caractère NUL</translation>
    </message>
    <message>
        <source>absolute paths are not allowed</source>
        <translation>les chemins absolus ne sont pas acceptés</translation>
    </message>
    <message>
        <source>drive letters are not allowed</source>
        <translation>les lettres de lecteur ne sont pas acceptées</translation>
    </message>
    <message>
        <source>the name leaves its folder</source>
        <translation>le nom sort de son dossier</translation>
    </message>
    <message>
        <source>File name &quot;%1&quot; refused: %2.</source>
        <translation>Nom de fichier «&#xa0;%1&#xa0;» refusé&#xa0;: %2.</translation>
    </message>
</context>
<context>
    <name>KNPreviewTileWidgetClass</name>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
</context>
<context>
    <name>KNProjectAddonsDialog</name>
    <message>
        <source>Manage add-ons for the projet.</source>
        <translation>Gérer les extensions du projet.</translation>
    </message>
    <message>
        <source>Changing the add-ons in your project may result in lost of some tiles. Do you want to continue ?</source>
        <translation>Modifier les extensions de votre projet peut faire perdre des tuiles. Voulez-vous continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Resize ok.</source>
        <translation>Extensions modifiées.</translation>
    </message>
    <message>
        <source>Resize ok, but with some errors.</source>
        <translation>Extensions modifiées, mais avec des erreurs.</translation>
    </message>
    <message>
        <source>The add-ons could not be changed: the project could not be reopened. See the log for the reason.</source>
        <translation>Les extensions n&apos;ont pas pu être modifiées&#xa0;: le projet n&apos;a pas pu être rouvert. La raison figure dans le journal.</translation>
    </message>
</context>
<context>
    <name>KNProjectAddonsDialogClass</name>
    <message>
        <source>You can add or remove add-ons or change the number of times the package will be loaded, but keep in mind that you risk to lose some data, like tiles or other. You CAN’T add or remove report packages with this tool.</source>
        <translation>Vous pouvez ajouter ou retirer des extensions, ou changer le nombre de fois où un paquet est chargé, mais gardez à l&apos;esprit que vous risquez de perdre des données, comme des tuiles. Cet outil NE PEUT PAS ajouter ni retirer de paquets de rapport.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>KNProjectFileField</name>
    <message>
        <source>Not a file</source>
        <translation>Aucun fichier</translation>
    </message>
</context>
<context>
    <name>KNProjectRebuild</name>
    <message>
        <source>Error while creating the temporary file.</source>
        <translation>Erreur lors de la création du fichier temporaire.</translation>
    </message>
    <message>
        <source>Continue ?</source>
        <translation>Continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Content has changed. Save before continue ?</source>
        <translation>Le projet a été modifié. L&apos;enregistrer avant de continuer&#xa0;?</translation>
    </message>
    <message>
        <source>The project could not be written to &quot;%1&quot;. Check that the folder can be written, then try again.</source>
        <translation>Le projet n&apos;a pas pu être écrit dans «&#xa0;%1&#xa0;». Vérifiez que le dossier est accessible en écriture, puis réessayez.</translation>
    </message>
    <message>
        <source>The project to rebuild stays in &quot;%1&quot;.</source>
        <translation>Le projet à reconstruire reste dans «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>The earlier temporary file &quot;%1&quot; could not be deleted.</source>
        <translation>L&apos;ancien fichier temporaire «&#xa0;%1&#xa0;» n&apos;a pas pu être supprimé.</translation>
    </message>
</context>
<context>
    <name>KNQTextDocument</name>
    <message>
        <source>The picture &quot;%1&quot; of a text is neither a package picture nor a built-in one: it is left out.</source>
        <translation>L&apos;image «&#xa0;%1&#xa0;» d&apos;un texte n&apos;est ni une image du paquet ni une image intégrée&#xa0;: elle est omise.</translation>
    </message>
</context>
<context>
    <name>KNRecentFileTableWidget</name>
    <message>
        <source>Pinned</source>
        <translation>Épinglés</translation>
    </message>
    <message>
        <source>Recent projects</source>
        <translation>Projets récents</translation>
    </message>
</context>
<context>
    <name>KNRecentFileWidget</name>
    <message>
        <source>THE COFFEE FUND IS RIGHT THIS WAY &gt;&gt; </source>
        <translation>LA CAGNOTTE CAFÉ, C&apos;EST PAR ICI &gt;&gt; </translation>
    </message>
    <message>
        <source> - File not found</source>
        <translation> - Fichier introuvable</translation>
    </message>
    <message>
        <source>Version : %1 - </source>
        <translation>Version&#xa0;: %1 - </translation>
    </message>
    <message>
        <source>Last saved : %1</source>
        <translation>Enregistré le %1</translation>
    </message>
</context>
<context>
    <name>KNRecentFileWidgetClass</name>
    <message>
        <source>ERR</source>
        <translation>ERR</translation>
    </message>
    <message>
        <source>ICON</source>
        <translation>ICÔNE</translation>
    </message>
    <message>
        <source>Name of the file</source>
        <translation>Nom du fichier</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Path of the file</source>
        <translation>Chemin du fichier</translation>
    </message>
    <message>
        <source>DONATE</source>
        <translation>FAIRE UN DON</translation>
    </message>
</context>
<context>
    <name>KNRecentProjectsDialog</name>
    <message>
        <source>Choose a file from history.</source>
        <translation>Choisir un projet récent</translation>
    </message>
</context>
<context>
    <name>KNRecentProjectsDialogClass</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>KNReportEditableItemsWidget</name>
    <message>
        <source>Scale</source>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Décalage</translation>
    </message>
</context>
<context>
    <name>KNReportEditableItemsWidgetClass</name>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
</context>
<context>
    <name>KNReportEditorBlocGeneratorWidget</name>
    <message>
        <source>Generate a new fragment.</source>
        <translation>Générer un nouveau fragment.</translation>
    </message>
</context>
<context>
    <name>KNReportEditorControlsWidget</name>
    <message>
        <source>Quest report</source>
        <translation>Rapport de quête</translation>
    </message>
    <message>
        <source>Embedded Items</source>
        <translation>Éléments du texte</translation>
    </message>
    <message>
        <source>Auto-refresh report</source>
        <translation>Actualiser le rapport automatiquement</translation>
    </message>
    <message>
        <source>Refresh report (F5)</source>
        <translation>Actualiser le rapport (F5)</translation>
    </message>
    <message>
        <source>No report package found in the add-ons.
Please use the download manager or try to find a report package compatible with your game.</source>
        <translation>Aucun paquet de rapport parmi les extensions.
Utilisez le gestionnaire de téléchargement ou cherchez un paquet de rapport compatible avec votre jeu.</translation>
    </message>
    <message>
        <source>No report loaded. Just select your report type and start editing.
Please note that the project will be reloaded, consider saving your work first.</source>
        <translation>Aucun rapport chargé. Choisissez simplement le type de rapport et commencez l&apos;édition.
Le projet va être rechargé&#xa0;: pensez à enregistrer votre travail avant.</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Commencer</translation>
    </message>
    <message>
        <source>Inline Items</source>
        <translation>Éléments du texte</translation>
    </message>
    <message>
        <source>Make me disapear!</source>
        <translation>Faites-moi disparaître&#xa0;!</translation>
    </message>
</context>
<context>
    <name>KNReportEditorCustomEditorWidget</name>
    <message>
        <source>Hide me!</source>
        <translation>Masquez-moi&#xa0;!</translation>
    </message>
    <message>
        <source>Edit me!</source>
        <translation>Modifiez-moi&#xa0;!</translation>
    </message>
</context>
<context>
    <name>KNReportEditorDBTextComposerWidget</name>
    <message>
        <source>Add a new text fragment.</source>
        <translation>Ajouter un nouveau fragment de texte.</translation>
    </message>
</context>
<context>
    <name>KNReportEditorSelectionDialog</name>
    <message>
        <source>Select a report template</source>
        <translation>Choisir un gabarit de rapport</translation>
    </message>
    <message>
        <source>Unable to continue.</source>
        <translation>Impossible de continuer.</translation>
    </message>
    <message>
        <source>Please select a report first.</source>
        <translation>Veuillez d&apos;abord choisir un rapport.</translation>
    </message>
</context>
<context>
    <name>KNReportEditorSelectionDialogClass</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>KNReportEditorTextEditDialog</name>
    <message>
        <source>Continue ?</source>
        <translation>Continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Enable Free Fonts</source>
        <translation>Autoriser d&apos;autres polices</translation>
    </message>
    <message>
        <source>Insert picture</source>
        <translation>Insérer une image</translation>
    </message>
    <message>
        <source>This will reset the bloc, do you want to continue? All your work will be lost.</source>
        <translation>Le bloc va être réinitialisé, voulez-vous continuer&#xa0;? Tout votre travail sera perdu.</translation>
    </message>
    <message>
        <source>Picture missing</source>
        <translation>Image manquante</translation>
    </message>
    <message>
        <source>The picture could not be made, so nothing was inserted. Check the report package&apos;s pictures and try again.</source>
        <translation>L&apos;image n&apos;a pas pu être créée, rien n&apos;a donc été inséré. Vérifiez les images du paquet de rapport et réessayez.</translation>
    </message>
    <message>
        <source>The default fonts are designed to closely match the game&apos;s original mission reports. You can customize them, but this will create a clear visual break from the original material.
Custom fonts are not saved with the project and must be provided separately.
</source>
        <translation>Les polices par défaut reproduisent fidèlement les rapports de mission d&apos;origine du jeu. Vous pouvez les personnaliser, mais le résultat se démarquera nettement du matériel d&apos;origine.
Les polices personnalisées ne sont pas enregistrées avec le projet et doivent être fournies à part.
</translation>
    </message>
    <message>
        <source>If you continue, all custom font changes will be removed and the original fonts will be restored.</source>
        <translation>Si vous continuez, toutes les modifications de polices seront supprimées et les polices d&apos;origine rétablies.</translation>
    </message>
    <message>
        <source>Content has changed. Continue?</source>
        <translation>Le contenu a changé. Continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Text editor - &quot;%1&quot;</source>
        <translation>Éditeur de texte - «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>This report&apos;s font comes in size steps: a size typed or picked prints at the nearest of %1 px.</source>
        <translation>La police de ce rapport va par paliers de taille : une taille saisie ou choisie s&apos;imprime au plus proche de %1 px.</translation>
    </message>
    <message>
        <source>%1 px prints as %2 px: this report&apos;s font comes in size steps, and %2 px is the nearest of them.</source>
        <translation>%1 px s&apos;imprime en %2 px : la police de ce rapport va par paliers de taille, et %2 px est le plus proche.</translation>
    </message>
    <message>
        <source>This text holds %1, which this editor cannot keep: it shows them otherwise than the report prints them. Ok keeps the text as it was unless you change it; once it is changed, they are lost.</source>
        <translation>Ce texte contient %1, que cet éditeur ne peut pas garder : il les montre autrement que le rapport ne les imprime. OK garde le texte tel quel tant que vous ne le modifiez pas ; une fois modifié, ils sont perdus.</translation>
    </message>
</context>
<context>
    <name>KNReportEditorTextEditDialogClass</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>This text holds tables, which this editor shows as lines of their cells&apos; text. Ok keeps the text as it was unless you change it; once it is changed, its tables become those lines.</source>
        <translation>Ce texte contient des tableaux, que cet éditeur affiche en lignes du texte de leurs cellules. Ok conserve le texte tel quel, sauf si vous le modifiez&#xa0;; une fois modifié, ses tableaux deviennent ces lignes.</translation>
    </message>
</context>
<context>
    <name>KNReportLoader</name>
    <message>
        <source>Continue ?</source>
        <translation>Continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Removing the current report means LOSING all your editing (for the report). Do you REALLY want to continue?
</source>
        <translation>Retirer le rapport en cours signifie PERDRE toutes vos modifications (du rapport). Voulez-vous VRAIMENT continuer&#xa0;?
</translation>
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
    <name>KNReportPDFExporter</name>
    <message>
        <source>Cannot export the report to &quot;%1&quot;: %2</source>
        <translation>Impossible d&apos;exporter le rapport vers «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>the PDF file could not be started.</source>
        <translation>le fichier PDF n&apos;a pas pu être créé.</translation>
    </message>
    <message>
        <source>the PDF file could not be written.</source>
        <translation>le fichier PDF n&apos;a pas pu être écrit.</translation>
    </message>
</context>
<context>
    <name>KNReportSectionBloc</name>
    <message>
        <source>Report bloc &quot;%1&quot;</source>
        <translation>Bloc de rapport «&#xa0;%1&#xa0;»</translation>
    </message>
</context>
<context>
    <name>KNReportStatusBar</name>
    <message>
        <source>Generated bloc</source>
        <translation>Bloc généré</translation>
    </message>
</context>
<context>
    <name>KNReportTemplateEditorWidget</name>
    <message>
        <source>Restore default configuration</source>
        <translation>Rétablir la configuration par défaut</translation>
    </message>
    <message>
        <source>Are you sure ?</source>
        <translation>Êtes-vous sûr&#xa0;?</translation>
    </message>
    <message>
        <source>Do you want to restore the default template ?</source>
        <translation>Voulez-vous rétablir le gabarit par défaut&#xa0;?</translation>
    </message>
    <message>
        <source>Page Break</source>
        <translation>Saut de page</translation>
    </message>
</context>
<context>
    <name>KNReportTemplateEditorWidgetClass</name>
    <message>
        <source>Template </source>
        <translation>Gabarit </translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
</context>
<context>
    <name>KNReportThumbnailsDialog</name>
    <message>
        <source>Gallery</source>
        <translation>Galerie</translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation>Page %1</translation>
    </message>
</context>
<context>
    <name>KNResizeBoardDialog</name>
    <message>
        <source>Resize the board</source>
        <translation>Redimensionner le plateau</translation>
    </message>
    <message>
        <source>Current size : %1 x %2</source>
        <translation>Taille actuelle&#xa0;: %1 x %2</translation>
    </message>
    <message>
        <source>New Size</source>
        <translation>Nouvelle taille</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Items Translation</source>
        <translation>Décalage des éléments</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Continue ?</source>
        <translation>Continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Resizing the board may result in lost of some tiles. Do you want to continue ?</source>
        <translation>Redimensionner le plateau peut faire perdre des tuiles. Voulez-vous continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Content has changed. Save before continue ?</source>
        <translation>Le projet a été modifié. L&apos;enregistrer avant de continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Resize ok, but with some errors.</source>
        <translation>Redimensionnement réussi, mais avec des erreurs.</translation>
    </message>
    <message>
        <source>Resize ok.</source>
        <translation>Redimensionnement réussi.</translation>
    </message>
</context>
<context>
    <name>KNResizeBoardDialogClass</name>
    <message>
        <source>Current board size</source>
        <translation>Taille actuelle du plateau</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>KNSafeSave</name>
    <message>
        <source>Unknown write error</source>
        <translation>Erreur d&apos;écriture inconnue</translation>
    </message>
    <message>
        <source>The file is not open</source>
        <translation>Le fichier n&apos;est pas ouvert</translation>
    </message>
    <message>
        <source>The data could not be written</source>
        <translation>Les données n&apos;ont pas pu être écrites</translation>
    </message>
    <message>
        <source>The text could not be written</source>
        <translation>Le texte n&apos;a pas pu être écrit</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
    <message>
        <source>The picture could not be encoded</source>
        <translation>L&apos;image n&apos;a pas pu être encodée</translation>
    </message>
</context>
<context>
    <name>KNSaveState</name>
    <message>
        <source>Start a new project?</source>
        <translation>Commencer un nouveau projet&#xa0;?</translation>
    </message>
    <message>
        <source>The current project has been modified. Continue?</source>
        <translation>Le projet en cours a été modifié. Continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Load another project?</source>
        <translation>Charger un autre projet&#xa0;?</translation>
    </message>
    <message>
        <source>Korvane! project files (*.knv)</source>
        <translation>Fichiers de projet Korvane! (*.knv)</translation>
    </message>
    <message>
        <source>File conversion</source>
        <translation>Conversion du fichier</translation>
    </message>
    <message>
        <source>An error was happen when upgrading the file.</source>
        <translation>Une erreur est survenue pendant la conversion du projet.</translation>
    </message>
    <message>
        <source>File backed-up and upgraded!</source>
        <translation>Copie de sauvegarde créée et projet converti&#xa0;!</translation>
    </message>
    <message>
        <source>Your project has been upgraded to the lasted version. A backup of the original file has been created.</source>
        <translation>Votre projet a été converti au format actuel. Une copie de sauvegarde du fichier d&apos;origine a été créée.</translation>
    </message>
    <message>
        <source>Load script.</source>
        <translation>Lecture du script.</translation>
    </message>
    <message>
        <source>Error while loading save file.</source>
        <translation>Impossible d&apos;ouvrir le projet</translation>
    </message>
    <message>
        <source>The file is invalid or corrupted.</source>
        <translation>Le fichier est invalide ou endommagé.</translation>
    </message>
    <message>
        <source>Error while loading file.</source>
        <translation>Impossible d&apos;ouvrir le fichier.</translation>
    </message>
    <message>
        <source>Execute script.</source>
        <translation>Exécution du script.</translation>
    </message>
    <message>
        <source>Error while executing script.</source>
        <translation>Erreur lors de l&apos;exécution du script.</translation>
    </message>
    <message>
        <source>Error while loading file (script error).</source>
        <translation>Impossible d&apos;ouvrir le fichier (erreur de script).</translation>
    </message>
    <message>
        <source>Just one last step! Please select a model for the first template.</source>
        <translation>Dernière étape&#xa0;: le modèle du premier gabarit</translation>
    </message>
    <message>
        <source>Load export configuration.</source>
        <translation>Chargement de la configuration d&apos;export.</translation>
    </message>
    <message>
        <source>Error while loading file</source>
        <translation>Impossible d&apos;ouvrir le fichier</translation>
    </message>
    <message>
        <source>Save state.</source>
        <translation>Mémorisation de l&apos;état du projet.</translation>
    </message>
    <message>
        <source>File opened</source>
        <translation>Projet ouvert</translation>
    </message>
    <message>
        <source>Revert to last saved version.</source>
        <translation>Revenir à la dernière version enregistrée.</translation>
    </message>
    <message>
        <source>This will delete all changes made since you last saved your project. Are you sure you want to continue?</source>
        <translation>Toutes les modifications faites depuis le dernier enregistrement du projet seront perdues. Voulez-vous vraiment continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Reload the Package Manager?</source>
        <translation>Relancer le gestionnaire de paquets&#xa0;?</translation>
    </message>
    <message>
        <source>Reloading the package manager will close your projet and reload all the packages. Use it ONLY when you are integrating new packages.Continue?</source>
        <translation>Relancer le gestionnaire de paquets fermera votre projet et rechargera tous les paquets. À n&apos;utiliser QUE lorsque vous ajoutez de nouveaux paquets. Continuer&#xa0;?</translation>
    </message>
    <message>
        <source>An error has occured!</source>
        <translation>Une erreur est survenue&#xa0;!</translation>
    </message>
    <message>
        <source>Something goes wrong. Open the logfile?</source>
        <translation>Un problème est survenu. Ouvrir le journal&#xa0;?</translation>
    </message>
    <message>
        <source>Remove the file from the recent projects list ?</source>
        <translation>Retirer le fichier de la liste des projets récents&#xa0;?</translation>
    </message>
    <message>
        <source>Remove ?</source>
        <translation>Retirer&#xa0;?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Unable to back up the project file. It was not saved.</source>
        <translation>Impossible de créer une copie de sauvegarde du fichier de projet. Le projet n&apos;a pas été enregistré.</translation>
    </message>
    <message>
        <source>Unable to open the destination file.</source>
        <translation>Impossible d&apos;ouvrir le fichier de destination.</translation>
    </message>
    <message>
        <source>File Saved</source>
        <translation>Projet enregistré</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Enregistrer sous...</translation>
    </message>
    <message>
        <source>Clear content ?</source>
        <translation>Fermer le projet&#xa0;?</translation>
    </message>
    <message>
        <source>Continue and clear everything ?</source>
        <translation>Continuer et tout effacer&#xa0;?</translation>
    </message>
    <message>
        <source>Project Closed</source>
        <translation>Projet fermé</translation>
    </message>
    <message>
        <source>Not a file.</source>
        <translation>Aucun fichier.</translation>
    </message>
    <message>
        <source>File backed-up!</source>
        <translation>Copie de sauvegarde créée&#xa0;!</translation>
    </message>
    <message>
        <source>Your project is in an older format and will be upraded to the lastest version. A backup of the original file has been created.</source>
        <translation>Votre projet est dans un ancien format et va être converti au format actuel. Une copie de sauvegarde du fichier d&apos;origine a été créée.</translation>
    </message>
    <message>
        <source>The file was not found.</source>
        <translation>Le fichier est introuvable.</translation>
    </message>
    <message>
        <source>It cannot be read as a project file; it was left as it is.</source>
        <translation>Il ne peut pas être lu comme un fichier de projet&#xa0;; il a été laissé tel quel.</translation>
    </message>
    <message>
        <source>The package &quot;%1&quot; it needs is not installed.</source>
        <translation>Le paquet «&#xa0;%1&#xa0;» dont il a besoin n&apos;est pas installé.</translation>
    </message>
    <message>
        <source>The package &quot;%1&quot; could not be loaded.</source>
        <translation>Le paquet «&#xa0;%1&#xa0;» n&apos;a pas pu être chargé.</translation>
    </message>
    <message>
        <source>Display the log?</source>
        <translation>Afficher le journal&#xa0;?</translation>
    </message>
    <message>
        <source>The game could not be loaded.</source>
        <translation>Le jeu n&apos;a pas pu être chargé.</translation>
    </message>
    <message>
        <source>The game &quot;%1&quot; could not be loaded.</source>
        <translation>Le jeu «&#xa0;%1&#xa0;» n&apos;a pas pu être chargé.</translation>
    </message>
    <message>
        <source>The new project could not be created.</source>
        <translation>Le nouveau projet n&apos;a pas pu être créé.</translation>
    </message>
    <message>
        <source>File opened. %1</source>
        <translation>Projet ouvert. %1</translation>
    </message>
</context>
<context>
    <name>KNScript</name>
    <message>
        <source>cannot execute package, package is invalid or absent.</source>
        <translation>impossible d&apos;exécuter le paquet&#xa0;: il est invalide ou absent.</translation>
    </message>
    <message>
        <source>error while linking instances!</source>
        <translation>erreur lors de la liaison des instances&#xa0;!</translation>
    </message>
    <message>
        <source>board_size : parameters size mismatch</source>
        <translation>board_size&#xa0;: nombre de paramètres incorrect</translation>
    </message>
    <message>
        <source>board_size is invalid, size is </source>
        <translation>board_size est invalide, la taille est </translation>
    </message>
    <message>
        <source>. Size must be at least 2 x 2.</source>
        <translation>. La taille doit être d&apos;au moins 2 x 2.</translation>
    </message>
    <message>
        <source>. Size must be at most %1 x %1.</source>
        <translation>. La taille doit être d&apos;au plus %1 x %1.</translation>
    </message>
    <message>
        <source>The text written for the project did not read back the same, so the file was left as it was.</source>
        <translation>Le texte écrit pour le projet ne se relisait pas à l&apos;identique&#xa0;; le fichier a donc été laissé tel quel.</translation>
    </message>
    <message>
        <source>option_adjustment_value : the placement before it was skipped. Line is skipped.</source>
        <translation>option_adjustment_value&#xa0;: le placement qui la précède a été ignoré. Ligne ignorée.</translation>
    </message>
    <message>
        <source>The preview of &quot;%1&quot; is damaged or too large.</source>
        <translation>L&apos;aperçu de «&#xa0;%1&#xa0;» est endommagé ou trop grand.</translation>
    </message>
    <message>
        <source>The preview of &quot;%1&quot;</source>
        <translation>L&apos;aperçu de «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Project file &quot;%1&quot; is too large (%2 bytes, at most %3 MiB).</source>
        <translation>Le fichier de projet «&#xa0;%1&#xa0;» est trop grand (%2&#xa0;octets, %3&#xa0;Mio au plus).</translation>
    </message>
    <message>
        <source>Cannot write project file &quot;%1&quot;</source>
        <translation>Impossible d&apos;écrire le fichier de projet «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Cannot read project file &quot;%1&quot;.</source>
        <translation>Impossible de lire le fichier de projet «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Cannot delete the pre-script file &quot;%1&quot;.</source>
        <translation>Impossible de supprimer le fichier de pré-script «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>packages_count : &quot;%1&quot; is not a package count, ignored.</source>
        <translation>packages_count&#xa0;: «&#xa0;%1&#xa0;» n&apos;est pas un nombre de paquets, ignoré.</translation>
    </message>
    <message>
        <source>More than %1 add-ons.</source>
        <translation>Plus de %1&#xa0;extensions.</translation>
    </message>
    <message>
        <source>guid is invalid : &quot;%1&quot;.</source>
        <translation>GUID invalide&#xa0;: «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>More than %1 command lines.</source>
        <translation>Plus de %1&#xa0;lignes de commande.</translation>
    </message>
    <message>
        <source>More than %1 cross-overs.</source>
        <translation>Plus de %1&#xa0;cross-overs.</translation>
    </message>
    <message>
        <source>More than %1 groups &quot;%2&quot;: the others are skipped.</source>
        <translation>Plus de %1&#xa0;groupes «&#xa0;%2&#xa0;»&#xa0;: les autres sont ignorés.</translation>
    </message>
    <message>
        <source>The board size must be two numbers, a width and a height.</source>
        <translation>La taille du plateau doit comporter deux nombres&#xa0;: une largeur et une hauteur.</translation>
    </message>
    <message>
        <source>The board is %1 x %2 cells; it must be at least 2 x 2.</source>
        <translation>Le plateau fait %1 x %2 cases&#xa0;; il doit en faire au moins 2 x 2.</translation>
    </message>
    <message>
        <source>The board is %1 x %2 cells; it can be at most %3 x %3.</source>
        <translation>Le plateau fait %1 x %2 cases&#xa0;; il peut en faire au plus %3 x %3.</translation>
    </message>
    <message>
        <source>its text does not read back as written: </source>
        <translation>son texte ne se relit pas tel qu&apos;il a été écrit&#xa0;: </translation>
    </message>
</context>
<context>
    <name>KNServerPackageList</name>
    <message>
        <source>Package list too large (%1 bytes); nothing read.</source>
        <translation>Liste des paquets trop grande (%1 octets)&#xa0;; rien n&apos;a été lu.</translation>
    </message>
    <message numerus="yes">
        <source>More than %n packages in the list; the others are left out.</source>
        <translation>
            <numerusform>Plus de %n paquet dans la liste&#xa0;; les autres sont ignorés.</numerusform>
            <numerusform>Plus de %n paquets dans la liste&#xa0;; les autres sont ignorés.</numerusform>
        </translation>
    </message>
    <message>
        <source>Package &quot;%1&quot; left out: its information is invalid.</source>
        <translation>Paquet «&#xa0;%1&#xa0;» ignoré&#xa0;: ses informations sont invalides.</translation>
    </message>
    <message>
        <source>Package &quot;%1&quot; has no number; it is listed as package 0.</source>
        <translation>Le paquet «&#xa0;%1&#xa0;» n&apos;a pas de numéro&#xa0;; il est listé comme paquet 0.</translation>
    </message>
    <message numerus="yes">
        <source>Add-on &quot;%1&quot; names more than %n games; the others are left out.</source>
        <translation>
            <numerusform>L&apos;extension «&#xa0;%1&#xa0;» cite plus de %n jeu&#xa0;; les autres sont ignorés.</numerusform>
            <numerusform>L&apos;extension «&#xa0;%1&#xa0;» cite plus de %n jeux&#xa0;; les autres sont ignorés.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>KNSettingsDialog</name>
    <message>
        <source>View / Modify settings</source>
        <translation>Afficher / modifier les paramètres</translation>
    </message>
    <message>
        <source>Prefered directories</source>
        <translation>Dossiers préférés</translation>
    </message>
    <message>
        <source>Add your prefered folders, one per line</source>
        <translation>Ajoutez vos dossiers préférés, un par ligne</translation>
    </message>
    <message>
        <source>OS-dependant</source>
        <translation>Selon le système</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>Major modification</source>
        <translation>Modification importante</translation>
    </message>
    <message>
        <source>You must restart the application when changing the language or the style. Note that changing the style can cause artifacts, continue?</source>
        <translation>Vous devez redémarrer l&apos;application après avoir changé la langue ou le style. Changer de style peut provoquer des défauts d&apos;affichage, continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Settings not saved</source>
        <translation>Paramètres non enregistrés</translation>
    </message>
    <message>
        <source>The settings could not be written to &quot;%1&quot;. They are used until the application closes. Check that this file and its folder can be written to, then press Ok in the settings again.</source>
        <translation>Les paramètres n&apos;ont pas pu être écrits dans «&#xa0;%1&#xa0;». Ils restent appliqués jusqu&apos;à la fermeture de l&apos;application. Vérifiez que ce fichier et son dossier sont accessibles en écriture, puis appuyez de nouveau sur OK dans les paramètres.</translation>
    </message>
    <message>
        <source>Various</source>
        <translation>Divers</translation>
    </message>
    <message>
        <source>Insert preview in saves</source>
        <translation>Enregistrer un aperçu dans le projet</translation>
    </message>
    <message>
        <source>Keep center when editing text</source>
        <translation>Garder centré un texte modifié</translation>
    </message>
    <message>
        <source>Reset option when selecting</source>
        <translation>Première option à chaque choix de tuile</translation>
    </message>
    <message>
        <source>Reset environement after load</source>
        <translation>Rétablir zoom et défilement à l&apos;ouverture</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Resize all pictures</source>
        <translation>Ajuster toutes les images à l&apos;aperçu</translation>
    </message>
    <message>
        <source>File dialogs</source>
        <translation>Fenêtres de fichiers</translation>
    </message>
    <message>
        <source>Native &quot;open file&quot; dialog</source>
        <translation>Fenêtre «&#xa0;Ouvrir&#xa0;» du système</translation>
    </message>
    <message>
        <source>Native &quot;save file&quot; dialog</source>
        <translation>Fenêtre «&#xa0;Enregistrer&#xa0;» du système</translation>
    </message>
    <message>
        <source>Skip invalid folders</source>
        <translation>Ignorer les dossiers introuvables</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Couleurs</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Grille</translation>
    </message>
    <message>
        <source>Grid numbers</source>
        <translation>Numéros de la grille</translation>
    </message>
    <message>
        <source>Grid second color</source>
        <translation>Seconde couleur de la grille</translation>
    </message>
    <message>
        <source>Placement</source>
        <translation>Placement</translation>
    </message>
    <message>
        <source>Draw information rect</source>
        <translation>Afficher le cadre de placement</translation>
    </message>
    <message>
        <source>Keep orientation on next</source>
        <translation>Garder l&apos;orientation sur la tuile liée</translation>
    </message>
    <message>
        <source>Keep orientation on remove</source>
        <translation>Garder l&apos;orientation d&apos;une tuile reprise</translation>
    </message>
    <message>
        <source>Hide cursor when placing</source>
        <translation>Masquer le curseur pendant le placement</translation>
    </message>
    <message>
        <source>Hide cursor when rotating</source>
        <translation>Masquer le curseur pendant la rotation</translation>
    </message>
    <message>
        <source>Generate a new text after placement</source>
        <translation>Enchaîner la pose des textes</translation>
    </message>
    <message>
        <source>Option if no rotation</source>
        <translation>Clic droit sans rotation&#xa0;: option suivante</translation>
    </message>
    <message>
        <source>Valid</source>
        <translation>Placement possible</translation>
    </message>
    <message>
        <source>Invalid</source>
        <translation>Placement impossible</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Inspection Widget</source>
        <translation>Inspecteur</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Highlight</source>
        <translation>Surbrillance</translation>
    </message>
    <message>
        <source>Return to normal mode after</source>
        <translation>Revenir au mode normal à la fermeture</translation>
    </message>
    <message>
        <source>Selection tree</source>
        <translation>Liste des éléments</translation>
    </message>
    <message>
        <source>Expand at startup</source>
        <translation>Tout déplier au démarrage</translation>
    </message>
    <message>
        <source>Show GUID</source>
        <translation>Afficher les GUID</translation>
    </message>
    <message>
        <source>Link color</source>
        <translation>Couleur des tuiles liées</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Débogage</translation>
    </message>
    <message>
        <source>Draw tails name</source>
        <translation>Afficher le nom des tuiles chaînées</translation>
    </message>
    <message>
        <source>Draw tile rect</source>
        <translation>Afficher le cadre des tuiles</translation>
    </message>
    <message>
        <source>Draw ptr</source>
        <translation>Afficher l&apos;adresse des tuiles</translation>
    </message>
    <message>
        <source>Don&apos;t show dialogs</source>
        <translation>Questions à ne plus poser</translation>
    </message>
    <message>
        <source>Inspection dialog : delete</source>
        <translation>Inspecteur&#xa0;: suppression d&apos;un élément</translation>
    </message>
    <message>
        <source>Export : replace files</source>
        <translation>Export&#xa0;: remplacement d&apos;un fichier</translation>
    </message>
    <message>
        <source>New package : files exists</source>
        <translation>Nouveau paquet&#xa0;: fichiers existants</translation>
    </message>
    <message>
        <source>Resize board : tile can be lost</source>
        <translation>Taille du plateau&#xa0;: perte possible de tuiles</translation>
    </message>
    <message>
        <source>Resize board : save before continue</source>
        <translation>Taille du plateau&#xa0;: enregistrer avant</translation>
    </message>
    <message>
        <source>Recent list : remove invalid files</source>
        <translation>Projets récents&#xa0;: retirer les introuvables</translation>
    </message>
    <message>
        <source>Packages modification : tiles can be lost</source>
        <translation>Extensions&#xa0;: perte possible de tuiles</translation>
    </message>
    <message>
        <source>Packages modification : save before continue</source>
        <translation>Extensions&#xa0;: enregistrer avant</translation>
    </message>
    <message>
        <source>Cross-Over (change) : tiles can be lost</source>
        <translation>Cross-over modifié&#xa0;: perte possible de tuiles</translation>
    </message>
    <message>
        <source>Cross-Over : save before continue</source>
        <translation>Cross-overs&#xa0;: enregistrer avant</translation>
    </message>
    <message>
        <source>Cross-Over (remove) : tiles can be lost</source>
        <translation>Cross-over retiré&#xa0;: perte possible de tuiles</translation>
    </message>
</context>
<context>
    <name>KNSettingsDialogClass</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>KNShortcutHelpDialog</name>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>Revenir à l&apos;état enregistré</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Outils</translation>
    </message>
    <message>
        <source>Resize Board</source>
        <translation>Taille du plateau</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>This Window</source>
        <translation>Cette fenêtre</translation>
    </message>
    <message>
        <source>Show Log</source>
        <translation>Afficher le journal</translation>
    </message>
    <message>
        <source>Reporting</source>
        <translation>Rapports</translation>
    </message>
    <message>
        <source>First page</source>
        <translation>Première page</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Page suivante</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Page précédente</translation>
    </message>
    <message>
        <source>Last Page</source>
        <translation>Dernière page</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Éditeur</translation>
    </message>
    <message>
        <source>Switch modes</source>
        <translation>Changer de mode</translation>
    </message>
    <message>
        <source>Inspector</source>
        <translation>Inspecteur</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Pivoter</translation>
    </message>
    <message>
        <source>Add Text</source>
        <translation>Ajouter un texte</translation>
    </message>
    <message>
        <source>Next Linked Tile</source>
        <translation>Tuile liée suivante</translation>
    </message>
    <message>
        <source>Next Option</source>
        <translation>Option suivante</translation>
    </message>
    <message>
        <source>Previous Valid Tile</source>
        <translation>Tuile valide précédente</translation>
    </message>
    <message>
        <source>Next Valid Tile</source>
        <translation>Tuile valide suivante</translation>
    </message>
    <message>
        <source>Mode (Editor)</source>
        <translation>Modes (éditeur)</translation>
    </message>
    <message>
        <source>Copy item</source>
        <translation>Copier l&apos;élément</translation>
    </message>
    <message>
        <source>Move item</source>
        <translation>Déplacer l&apos;élément</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Switch between editor pages</source>
        <translation>Changer d&apos;éditeur</translation>
    </message>
    <message>
        <source>Open Log</source>
        <translation>Ouvrir le journal</translation>
    </message>
    <message>
        <source>Zoom (Editor)</source>
        <translation>Zoom (éditeur)</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Zoom Reset</source>
        <translation>Réinitialiser le zoom</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Niveaux</translation>
    </message>
    <message>
        <source>show/hide 1</source>
        <translation>Afficher/masquer 1</translation>
    </message>
    <message>
        <source>show/hide 2</source>
        <translation>Afficher/masquer 2</translation>
    </message>
    <message>
        <source>show/hide 3</source>
        <translation>Afficher/masquer 3</translation>
    </message>
    <message>
        <source>show/hide 4</source>
        <translation>Afficher/masquer 4</translation>
    </message>
    <message>
        <source>show/hide 5</source>
        <translation>Afficher/masquer 5</translation>
    </message>
    <message>
        <source>show/hide 6</source>
        <translation>Afficher/masquer 6</translation>
    </message>
    <message>
        <source>show/hide 7</source>
        <translation>Afficher/masquer 7</translation>
    </message>
    <message>
        <source>show/hide 8</source>
        <translation>Afficher/masquer 8</translation>
    </message>
    <message>
        <source>show/hide 9</source>
        <translation>Afficher/masquer 9</translation>
    </message>
    <message>
        <source>show/hide text</source>
        <translation>Afficher/masquer le texte</translation>
    </message>
    <message>
        <source>Lock/Unlock 1</source>
        <translation>(Dé)verrouiller 1</translation>
    </message>
    <message>
        <source>Lock/Unlock 2</source>
        <translation>(Dé)verrouiller 2</translation>
    </message>
    <message>
        <source>Lock/Unlock 3</source>
        <translation>(Dé)verrouiller 3</translation>
    </message>
    <message>
        <source>Lock/Unlock 4</source>
        <translation>(Dé)verrouiller 4</translation>
    </message>
    <message>
        <source>Lock/Unlock 5</source>
        <translation>(Dé)verrouiller 5</translation>
    </message>
    <message>
        <source>Lock/Unlock 6</source>
        <translation>(Dé)verrouiller 6</translation>
    </message>
    <message>
        <source>Lock/Unlock 7</source>
        <translation>(Dé)verrouiller 7</translation>
    </message>
    <message>
        <source>Lock/Unlock 8</source>
        <translation>(Dé)verrouiller 8</translation>
    </message>
    <message>
        <source>Lock/Unlock 9</source>
        <translation>(Dé)verrouiller 9</translation>
    </message>
    <message>
        <source>Lock/Unlock text</source>
        <translation>(Dé)verrouiller le texte</translation>
    </message>
</context>
<context>
    <name>KNStatsWidget</name>
    <message>
        <source>Package</source>
        <translation>Paquet</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Auteur</translation>
    </message>
    <message>
        <source>version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Game name</source>
        <translation>Nom du jeu</translation>
    </message>
    <message>
        <source>GUID</source>
        <translation>GUID</translation>
    </message>
    <message>
        <source>Bitmaps</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Masks</source>
        <translation>Masques</translation>
    </message>
    <message>
        <source>Tiles</source>
        <translation>Tuiles</translation>
    </message>
    <message>
        <source>Chains</source>
        <translation>Chaînes</translation>
    </message>
    <message>
        <source>Palette size</source>
        <translation>Taille de la palette</translation>
    </message>
    <message>
        <source>Extensions</source>
        <translation>Extensions</translation>
    </message>
    <message>
        <source>Text Database</source>
        <translation>Base de textes</translation>
    </message>
    <message>
        <source>Current tile</source>
        <translation>Texte en cours</translation>
    </message>
    <message>
        <source>Stored (count)</source>
        <translation>Textes posés</translation>
    </message>
    <message>
        <source>Global report</source>
        <translation>Bilan global</translation>
    </message>
    <message>
        <source>Texts</source>
        <translation>Textes</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>AUCUNE</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
</context>
<context>
    <name>KNTableDepthGuard</name>
    <message>
        <source>%1: the text has tables nested %2 deep, where %3 levels are the most that can be laid out in time; the tables nested deeper are shown as plain paragraphs of their cells&apos; text. Check the text&apos;s table tags.</source>
        <translation>%1&#xa0;: le texte contient des tableaux imbriqués sur %2 niveaux, alors que %3 niveaux sont le maximum qui puisse être mis en page à temps&#xa0;; les tableaux imbriqués plus profondément sont affichés en simples paragraphes du texte de leurs cellules. Vérifiez les balises de tableau du texte.</translation>
    </message>
    <message numerus="yes">
        <source>%1: the text holds too much text, or too many cells and paragraphs, in tables within tables to be laid out in time; %n of its tables are shown as plain paragraphs of their cells&apos; text.</source>
        <translation>
            <numerusform>%1&#xa0;: le texte contient trop de texte, ou trop de cellules et de paragraphes, dans des tableaux imbriqués pour être mis en page à temps&#xa0;; %n de ses tableaux est affiché en simples paragraphes du texte de ses cellules.</numerusform>
            <numerusform>%1&#xa0;: le texte contient trop de texte, ou trop de cellules et de paragraphes, dans des tableaux imbriqués pour être mis en page à temps&#xa0;; %n de ses tableaux sont affichés en simples paragraphes du texte de leurs cellules.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>KNTemporaryFiles</name>
    <message>
        <source>Cannot create a temporary file: %1</source>
        <translation>Impossible de créer un fichier temporaire&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>KNTextBounds</name>
    <message>
        <source>cell spacing</source>
        <translation>espacement des cellules</translation>
    </message>
    <message>
        <source>cell padding</source>
        <translation>marge intérieure des cellules</translation>
    </message>
    <message>
        <source>border</source>
        <translation>bordure</translation>
    </message>
    <message>
        <source>margin</source>
        <translation>marge</translation>
    </message>
    <message>
        <source>padding</source>
        <translation>marge intérieure</translation>
    </message>
    <message>
        <source>indent</source>
        <translation>retrait</translation>
    </message>
    <message>
        <source>indent level</source>
        <translation>niveau de retrait</translation>
    </message>
    <message>
        <source>table width</source>
        <translation>largeur de tableau</translation>
    </message>
    <message>
        <source>table height</source>
        <translation>hauteur de tableau</translation>
    </message>
    <message>
        <source>column width</source>
        <translation>largeur de colonne</translation>
    </message>
    <message>
        <source>picture width</source>
        <translation>largeur d&apos;image</translation>
    </message>
    <message>
        <source>picture height</source>
        <translation>hauteur d&apos;image</translation>
    </message>
    <message>
        <source>line height</source>
        <translation>hauteur de ligne</translation>
    </message>
    <message>
        <source>font size</source>
        <translation>taille de police</translation>
    </message>
    <message>
        <source>letter spacing</source>
        <translation>espacement des lettres</translation>
    </message>
    <message>
        <source>word spacing</source>
        <translation>espacement des mots</translation>
    </message>
    <message>
        <source>outline width</source>
        <translation>épaisseur du contour</translation>
    </message>
    <message>
        <source>rule width</source>
        <translation>largeur de filet</translation>
    </message>
    <message>
        <source>width</source>
        <translation>largeur</translation>
    </message>
    <message>
        <source>column span</source>
        <translation>étendue en colonnes</translation>
    </message>
    <message>
        <source>row span</source>
        <translation>étendue en lignes</translation>
    </message>
    <message>
        <source>%1 of %2 drawn as %3</source>
        <translation>%1 de %2 dessiné(e) à %3</translation>
    </message>
    <message>
        <source>%1: the text&apos;s markup holds numbers past what a page can hold, which would keep the text from showing; they are drawn within it and the rest of the text as written: %2.</source>
        <translation>%1&#xa0;: le balisage du texte contient des nombres qui dépassent ce qu&apos;une page peut contenir et empêcheraient le texte de s&apos;afficher&#xa0;; ils sont dessinés dans ses limites, et le reste du texte tel qu&apos;il est écrit&#xa0;: %2.</translation>
    </message>
    <message>
        <source>A text</source>
        <translation>Un texte</translation>
    </message>
    <message>
        <source>; </source>
        <comment>between the numbers bounded</comment>
        <translation>&#xa0;; </translation>
    </message>
</context>
<context>
    <name>KNTextEditionWidget</name>
    <message>
        <source>Text Item Options</source>
        <translation>Options de l&apos;élément texte</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Police</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Font color</source>
        <translation>Couleur de la police</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Gras</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italique</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Souligné</translation>
    </message>
    <message>
        <source>Strike through</source>
        <translation>Barré</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Fond</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Remplissage</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
</context>
<context>
    <name>KNTextItemDatabase</name>
    <message>
        <source>A text item of the board</source>
        <translation>Un texte du plateau</translation>
    </message>
    <message>
        <source>A text item of the board is too large to show whole (%1 x %2 pixels, at most %3 per side and %4 in all): it is cut to %5 x %6 pixels.</source>
        <translation>Un texte du plateau est trop grand pour être montré en entier (%1 x %2 pixels&#xa0;; au plus %3 par côté et %4 au total)&#xa0;: il est coupé à %5 x %6 pixels.</translation>
    </message>
    <message numerus="yes">
        <source>Text too long, cut after %n line(s): a text item is at most %1 pixels high. A smaller font or a shorter text shows it whole.</source>
        <translation>
            <numerusform>Texte trop long, coupé après %n ligne&#xa0;: un texte du plateau fait au plus %1 pixels de haut. Une police plus petite ou un texte plus court le montre en entier.</numerusform>
            <numerusform>Texte trop long, coupé après %n lignes&#xa0;: un texte du plateau fait au plus %1 pixels de haut. Une police plus petite ou un texte plus court le montre en entier.</numerusform>
        </translation>
    </message>
    <message>
        <source>Text too large, cut to %1 x %2 pixels, the largest a text item can be. A smaller font or a shorter text shows it whole.</source>
        <translation>Texte trop grand, coupé à %1 x %2 pixels, le plus grand que puisse être un texte du plateau. Une police plus petite ou un texte plus court le montre en entier.</translation>
    </message>
</context>
<context>
    <name>KNTextLooks</name>
    <message>
        <source>pictures</source>
        <translation>des images</translation>
    </message>
    <message>
        <source>bold and other weights</source>
        <translation>du gras et d&apos;autres graisses</translation>
    </message>
    <message>
        <source>italics</source>
        <translation>de l&apos;italique</translation>
    </message>
    <message>
        <source>underlines</source>
        <translation>du soulignement</translation>
    </message>
    <message>
        <source>overlines</source>
        <translation>des traits au-dessus du texte</translation>
    </message>
    <message>
        <source>strike-outs</source>
        <translation>du texte barré</translation>
    </message>
    <message>
        <source>sizes</source>
        <translation>des tailles</translation>
    </message>
    <message>
        <source>fonts</source>
        <translation>des polices</translation>
    </message>
    <message>
        <source>colours</source>
        <translation>des couleurs</translation>
    </message>
    <message>
        <source>highlights</source>
        <translation>du surlignage</translation>
    </message>
    <message>
        <source>superscripts and subscripts</source>
        <translation>des exposants et des indices</translation>
    </message>
    <message>
        <source>capitals</source>
        <translation>des capitales</translation>
    </message>
    <message>
        <source>letter and word spacing</source>
        <translation>des espacements de lettres et de mots</translation>
    </message>
    <message>
        <source>alignments</source>
        <translation>des alignements</translation>
    </message>
    <message>
        <source>margins and indents</source>
        <translation>des marges et des retraits</translation>
    </message>
    <message>
        <source>line spacing</source>
        <translation>des interlignes</translation>
    </message>
    <message>
        <source>lists</source>
        <translation>des listes</translation>
    </message>
    <message>
        <source>tables</source>
        <translation>des tableaux</translation>
    </message>
    <message>
        <source>text directions</source>
        <translation>des sens d&apos;écriture</translation>
    </message>
    <message>
        <source>page breaks and unbroken lines</source>
        <translation>des sauts de page et des lignes insécables</translation>
    </message>
    <message>
        <source>horizontal lines</source>
        <translation>des lignes horizontales</translation>
    </message>
    <message>
        <source>parts of its text</source>
        <translation>des parties de son texte</translation>
    </message>
</context>
<context>
    <name>KNTileAdjustmentDialog</name>
    <message>
        <source>Tile count adjustment</source>
        <translation>Ajustement du nombre de tuiles</translation>
    </message>
    <message>
        <source>Continue ?</source>
        <translation>Continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Something has changed. Do you want to continue?</source>
        <translation>Des nombres ont été modifiés et seront perdus. Voulez-vous continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Modifying items count may result in lost of some tiles. Do you want to continue ?</source>
        <translation>Modifier le nombre de tuiles peut en faire perdre certaines. Voulez-vous continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Resize ok.</source>
        <translation>Nombre de tuiles ajusté.</translation>
    </message>
    <message>
        <source>Resize ok, but with some errors.</source>
        <translation>Nombre de tuiles ajusté, mais avec des erreurs.</translation>
    </message>
    <message>
        <source>Resize failed: the project could not be rebuilt. See the log for details.</source>
        <translation>Échec de l&apos;ajustement&#xa0;: le projet n&apos;a pas pu être reconstruit. Le détail figure dans le journal.</translation>
    </message>
</context>
<context>
    <name>KNTileAdjustmentDialogClass</name>
    <message>
        <source>You can adjust individually every tile count. The minimum can&apos;t be under the count defined in the packages. Be careful, if you reduce the number of tiles under what you&apos;ve used in your project, you&apos;ll lose data.</source>
        <translation>Vous pouvez ajuster le nombre de chaque tuile. Le minimum ne peut pas être inférieur au nombre défini dans les paquets. Attention&#xa0;: si vous réduisez le nombre de tuiles sous ce que votre projet utilise, vous perdrez des données.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>KNTileCodeDialog</name>
    <message>
        <source>Code : %1</source>
        <translation>Code&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>KNTileCodeDialogClass</name>
    <message>
        <source>Visibility codes calculator</source>
        <translation>Calculateur de codes de visibilité</translation>
    </message>
</context>
<context>
    <name>KNTileMachineDialog</name>
    <message>
        <source>Number of tiles</source>
        <translation>Nombre de tuiles</translation>
    </message>
    <message>
        <source> digits</source>
        <translation> chiffres</translation>
    </message>
    <message>
        <source> starts at</source>
        <translation> commence à</translation>
    </message>
</context>
<context>
    <name>KNTileMachineDialogClass</name>
    <message>
        <source>Tile Machine</source>
        <translation>Machine à tuiles</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Résultats</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
</context>
<context>
    <name>KNTilePackage</name>
    <message>
        <source>All items</source>
        <translation>Tous les éléments</translation>
    </message>
    <message>
        <source>Invalid GUID &quot;</source>
        <translation>GUID invalide «&#xa0;</translation>
    </message>
    <message>
        <source>&quot; - size is limited to 64 characters.</source>
        <translation>&#xa0;» - la taille est limitée à 64&#xa0;caractères.</translation>
    </message>
    <message>
        <source>&quot; - can contains ONLY letter, numbers or special characters : &apos;-&apos;, &apos;_&apos; or &apos;.&apos;.</source>
        <translation>&#xa0;» - ne peut contenir QUE des lettres, des chiffres ou les caractères spéciaux «&#xa0;-&#xa0;», «&#xa0;_&#xa0;» ou «&#xa0;.&#xa0;».</translation>
    </message>
    <message>
        <source>GUID is empty!</source>
        <translation>Le GUID est vide&#xa0;!</translation>
    </message>
    <message>
        <source>Invalid GUID (&quot;</source>
        <translation>GUID invalide («&#xa0;</translation>
    </message>
    <message>
        <source>&quot;), must be unique. Warning : compositions are sharing GUID with bitmaps!</source>
        <translation>&#xa0;»), il doit être unique. Attention&#xa0;: les compositions partagent leurs GUID avec les images&#xa0;!</translation>
    </message>
    <message>
        <source>Reactivated because the XOver</source>
        <translation>Réactivé à cause du cross-over</translation>
    </message>
    <message>
        <source>Error when creating Cross-Over package.</source>
        <translation>Erreur lors de la création du paquet de cross-over.</translation>
    </message>
    <message>
        <source>Error when linking Cross-Over package.</source>
        <translation>Erreur lors de la liaison du paquet de cross-over.</translation>
    </message>
    <message>
        <source>Error when linkng tile and tree.</source>
        <translation>Erreur lors de la liaison des tuiles et de l&apos;arbre.</translation>
    </message>
    <message>
        <source>Error when checking chains.</source>
        <translation>Erreur lors de la vérification des chaînes.</translation>
    </message>
    <message>
        <source>Error when precaching.</source>
        <translation>Erreur lors de la mise en cache préalable.</translation>
    </message>
    <message>
        <source>Invalid tree node : </source>
        <translation>Nœud d&apos;arbre invalide&#xa0;: </translation>
    </message>
    <message>
        <source>Invalid parent GUID &quot;</source>
        <translation>GUID parent invalide «&#xa0;</translation>
    </message>
    <message>
        <source>&quot; - can contains ONLY letter or numbers.</source>
        <translation>&#xa0;» - ne peut contenir QUE des lettres ou des chiffres.</translation>
    </message>
    <message>
        <source>GUID &quot;</source>
        <translation>Le GUID «&#xa0;</translation>
    </message>
    <message>
        <source>&quot; is already used and must be unique!</source>
        <translation>&#xa0;» est déjà utilisé et doit être unique&#xa0;!</translation>
    </message>
    <message>
        <source>Can&apos;t open additional data file!</source>
        <translation>Impossible d&apos;ouvrir le fichier de données supplémentaires&#xa0;!</translation>
    </message>
    <message>
        <source>Base ini file &quot;description.ini&quot; not found!</source>
        <translation>Fichier ini de base «&#xa0;description.ini&#xa0;» introuvable&#xa0;!</translation>
    </message>
    <message>
        <source>Error preloading the package.</source>
        <translation>Erreur lors du préchargement du paquet.</translation>
    </message>
    <message>
        <source>[ERROR] There is at least one error loading the file. Package not loaded.</source>
        <translation>[ERREUR] Le chargement du fichier a rencontré au moins une erreur. Paquet non chargé.</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Generated %1 refused: the value &quot;%2&quot; holds a line break.</source>
        <translation>%1 généré refusé&#xa0;: la valeur «&#xa0;%2&#xa0;» contient un saut de ligne.</translation>
    </message>
    <message>
        <source>Can&apos;t load bitmap : &quot;%1&quot;.</source>
        <translation>Impossible de charger l&apos;image&#xa0;: «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>full path is : &quot;%1&quot;.</source>
        <translation>chemin complet&#xa0;: «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Tile %1 : no back tile %2, no virtual chain created.</source>
        <translation>Tuile %1&#xa0;: pas de tuile de dos %2, aucune chaîne virtuelle créée.</translation>
    </message>
    <message>
        <source>The font &quot;%1&quot; is larger than %2 bytes.</source>
        <translation>La police «&#xa0;%1&#xa0;» dépasse %2&#xa0;octets.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is larger than %2 MiB</source>
        <translation>«&#xa0;%1&#xa0;» dépasse %2&#xa0;Mio</translation>
    </message>
    <message>
        <source>package sources larger than %1 MiB</source>
        <translation>sources du paquet au-delà de %1&#xa0;Mio</translation>
    </message>
    <message>
        <source>package sources longer than %1 lines</source>
        <translation>sources du paquet au-delà de %1&#xa0;lignes</translation>
    </message>
    <message>
        <source>&quot;%1&quot;, line %2 : the section header &quot;%3&quot; does not end with &quot;]&quot;, the section is ignored.</source>
        <translation>«&#xa0;%1&#xa0;», ligne %2&#xa0;: l&apos;en-tête de section «&#xa0;%3&#xa0;» ne se termine pas par «&#xa0;]&#xa0;»&#xa0;; la section est ignorée.</translation>
    </message>
    <message>
        <source>cannot write destination file (&quot;%1&quot;): %2</source>
        <translation>impossible d&apos;écrire le fichier de destination («&#xa0;%1&#xa0;»)&#xa0;: %2</translation>
    </message>
    <message>
        <source>cannot write the generated content file (&quot;%1&quot;): %2.</source>
        <translation>impossible d&apos;écrire le fichier de contenu généré («&#xa0;%1&#xa0;»)&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Tile &quot;%1&quot;%2 has no footprint, neither tile_size nor tile_ln: it draws nothing.</source>
        <translation>La tuile «&#xa0;%1&#xa0;»%2 n&apos;a pas d&apos;empreinte, ni tile_size ni tile_ln&#xa0;: elle ne dessine rien.</translation>
    </message>
    <message>
        <source> (&quot;%1&quot;, line %2)</source>
        <translation> («&#xa0;%1&#xa0;», ligne %2)</translation>
    </message>
    <message>
        <source>The loop made %1 tiles without a footprint, neither tile_size nor tile_ln, from &quot;%2&quot; to &quot;%3&quot;%4: they draw nothing.</source>
        <translation>La boucle a créé %1 tuiles sans empreinte, ni tile_size ni tile_ln, de «&#xa0;%2&#xa0;» à «&#xa0;%3&#xa0;»%4&#xa0;: elles ne dessinent rien.</translation>
    </message>
    <message>
        <source> at &quot;%1&quot;, line %2,</source>
        <translation> de «&#xa0;%1&#xa0;», ligne %2,</translation>
    </message>
    <message>
        <source>The loop%1 repeats its groups past the %2 reads all loops may make: the package is refused.</source>
        <translation>La boucle%1 répète ses groupes au-delà des %2 lectures permises à l&apos;ensemble des boucles&#xa0;: le paquet est refusé.</translation>
    </message>
</context>
<context>
    <name>KNTilePackageComposition</name>
    <message>
        <source>layer, invalid layer value. Must &gt; 0, value is : </source>
        <translation>layer, valeur de calque invalide. Doit être &gt; 0, valeur&#xa0;: </translation>
    </message>
    <message>
        <source>Composition &quot;%1&quot; refers to itself: its drawing stops there.</source>
        <translation>La composition «&#xa0;%1&#xa0;» se désigne elle-même&#xa0;: son dessin s&apos;arrête là.</translation>
    </message>
    <message numerus="yes">
        <source>Composition &quot;%1&quot; is nested in more than %n compositions: it is not drawn.</source>
        <translation>
            <numerusform>La composition «&#xa0;%1&#xa0;» est imbriquée dans plus de %n composition&#xa0;: elle n&apos;est pas dessinée.</numerusform>
            <numerusform>La composition «&#xa0;%1&#xa0;» est imbriquée dans plus de %n compositions&#xa0;: elle n&apos;est pas dessinée.</numerusform>
        </translation>
    </message>
    <message>
        <source>The picture of composition &quot;%1&quot;</source>
        <translation>L&apos;image de la composition «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>there is no developer folder</source>
        <translation>il n&apos;y a pas de dossier développeur</translation>
    </message>
    <message>
        <source>The picture of composition &quot;%1&quot; is not saved to &quot;%2&quot;: %3.</source>
        <translation>L&apos;image de la composition «&#xa0;%1&#xa0;» n&apos;est pas enregistrée dans «&#xa0;%2&#xa0;»&#xa0;: %3.</translation>
    </message>
    <message>
        <source>The picture of composition &quot;%1&quot; cannot be saved to &quot;%2&quot;: %3.</source>
        <translation>L&apos;image de la composition «&#xa0;%1&#xa0;» ne peut pas être enregistrée dans «&#xa0;%2&#xa0;»&#xa0;: %3.</translation>
    </message>
</context>
<context>
    <name>KNTilePackageCompositionLayer</name>
    <message>
        <source>layer, invalid layer value. Must &gt; 0, value is : </source>
        <translation>layer, valeur de calque invalide. Doit être &gt; 0, valeur&#xa0;: </translation>
    </message>
    <message>
        <source>, four values expected: x, y, width, height.</source>
        <translation>, quatre valeurs attendues&#xa0;: x, y, largeur, hauteur.</translation>
    </message>
    <message>
        <source>The shadow of a complex bitmap</source>
        <translation>L&apos;ombre d&apos;une image complexe</translation>
    </message>
    <message>
        <source>The scaled picture of a complex bitmap</source>
        <translation>L&apos;image mise à l&apos;échelle d&apos;une image complexe</translation>
    </message>
    <message>
        <source>layer_type_mask_self can be used ONLY when rendering on a pixmap</source>
        <translation>layer_type_mask_self ne s&apos;utilise QUE pour un rendu sur une pixmap</translation>
    </message>
    <message>
        <source>layer_type_mask can be used ONLY when rendering on a pixmap</source>
        <translation>layer_type_mask ne s&apos;utilise QUE pour un rendu sur une pixmap</translation>
    </message>
    <message>
        <source>layer_type_auto_border can be used ONLY when rendering on a pixmap</source>
        <translation>layer_type_auto_border ne s&apos;utilise QUE pour un rendu sur une pixmap</translation>
    </message>
    <message>
        <source>layer_type_rotate can be used ONLY when rendering on a pixmap</source>
        <translation>layer_type_rotate ne s&apos;utilise QUE pour un rendu sur une pixmap</translation>
    </message>
    <message>
        <source>The turned picture of a composition</source>
        <translation>L&apos;image tournée d&apos;une composition</translation>
    </message>
    <message>
        <source>layer_type_bitmap_rotate can be used ONLY when rendering on a pixmap</source>
        <translation>layer_type_bitmap_rotate ne s&apos;utilise QUE pour un rendu sur une pixmap</translation>
    </message>
    <message>
        <source>The turned picture of a bitmap layer</source>
        <translation>L&apos;image tournée d&apos;un calque d&apos;image</translation>
    </message>
    <message>
        <source>Can&apos;t load mask : &quot;%1&quot;.</source>
        <translation>Impossible de charger le masque&#xa0;: «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Layer %1 of the composition &quot;%2&quot;</source>
        <translation>Calque %1 de la composition «&#xa0;%2&#xa0;»</translation>
    </message>
</context>
<context>
    <name>KNTilePackageEditorContentEditor</name>
    <message>
        <source>Choice %1</source>
        <translation>Choix %1</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Ouvrir un fichier</translation>
    </message>
    <message>
        <source>Image files (*.png)</source>
        <translation>Fichiers image (*.png)</translation>
    </message>
    <message>
        <source>Report item &quot;%1&quot;</source>
        <translation>Élément de rapport «&#xa0;%1&#xa0;»</translation>
    </message>
</context>
<context>
    <name>KNTilePackageReportEditor</name>
    <message>
        <source>Remove ?</source>
        <translation>Retirer&#xa0;?</translation>
    </message>
    <message>
        <source>Remove the current page ?</source>
        <translation>Retirer la page en cours&#xa0;?</translation>
    </message>
    <message>
        <source>Other pages take their values from this page; it cannot be removed.</source>
        <translation>D&apos;autres pages reprennent les valeurs de cette page&#xa0;; elle ne peut pas être retirée.</translation>
    </message>
</context>
<context>
    <name>KNTileSelectionWidget</name>
    <message>
        <source>Text Only</source>
        <translation>Texte seul</translation>
    </message>
    <message>
        <source>Icons (%1 x %1)</source>
        <translation>Icônes (%1 x %1)</translation>
    </message>
</context>
<context>
    <name>KNTileSelectionWidgetClass</name>
    <message>
        <source>Items</source>
        <translation>Éléments</translation>
    </message>
    <message>
        <source>+ subitems</source>
        <translation>+ sous-éléments</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>No items were found! Check your packages...</source>
        <translation>Aucun élément trouvé&#xa0;! Vérifiez vos paquets...</translation>
    </message>
</context>
<context>
    <name>KNToolsToolbar</name>
    <message>
        <source>Resize the board</source>
        <translation>Redimensionner le plateau</translation>
    </message>
    <message>
        <source>Manage add-ons packages</source>
        <translation>Gérer les paquets d&apos;extension</translation>
    </message>
    <message>
        <source>Manage add-ons in the project</source>
        <translation>Gérer les extensions du projet</translation>
    </message>
    <message>
        <source>Manage XOvers</source>
        <translation>Gérer les cross-overs</translation>
    </message>
    <message>
        <source>Tools Toolbar</source>
        <translation>Barre d&apos;outils Outils</translation>
    </message>
</context>
<context>
    <name>KNTreeWidgetOption</name>
    <message>
        <source>edit your text</source>
        <translation>modifiez votre texte</translation>
    </message>
    <message>
        <source>text</source>
        <translation>texte</translation>
    </message>
</context>
<context>
    <name>KNUtils</name>
    <message>
        <source>%1 is too large (%2 x %3 pixels, at most %4 per side and %5 in all).</source>
        <translation>%1&#xa0;: taille trop grande (%2 x %3 pixels&#xa0;; au plus %4 par côté et %5 au total).</translation>
    </message>
    <message>
        <source>Rotated tile %1</source>
        <translation>La tuile tournée %1</translation>
    </message>
    <message>
        <source>Mask of tile %1</source>
        <translation>Le masque de la tuile %1</translation>
    </message>
    <message>
        <source>Picture &quot;%1&quot;</source>
        <translation>L&apos;image «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Shadow of tile %1</source>
        <translation>L&apos;ombre de la tuile %1</translation>
    </message>
    <message>
        <source>Picture of tile %1</source>
        <translation>L&apos;image de la tuile %1</translation>
    </message>
    <message>
        <source>Shape of tile %1</source>
        <translation>La forme de la tuile %1</translation>
    </message>
    <message>
        <source>A report page</source>
        <translation>Une page de rapport</translation>
    </message>
    <message>
        <source>Auto border</source>
        <translation>Bordure automatique</translation>
    </message>
    <message>
        <source>Colour shift</source>
        <translation>Décalage de couleur</translation>
    </message>
    <message>
        <source>Complex border &quot;%1&quot;</source>
        <translation>La bordure complexe «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>A text column</source>
        <translation>Une colonne de texte</translation>
    </message>
    <message>
        <source>%1: the picture</source>
        <translation>%1&#xa0;: l&apos;image</translation>
    </message>
    <message>
        <source>%1 failed: no memory for a %2 x %3 picture.</source>
        <translation>%1&#xa0;: échec, pas assez de mémoire pour une image de %2 x %3.</translation>
    </message>
    <message>
        <source>The text of a Text Mishmash effect</source>
        <translation>Le texte d&apos;un effet Text Mishmash</translation>
    </message>
    <message>
        <source>The turned strip of a Text Mishmash effect</source>
        <translation>La bande tournée d&apos;un effet Text Mishmash</translation>
    </message>
    <message>
        <source>The picture of a Text Mishmash effect</source>
        <translation>L&apos;image d&apos;un effet Text Mishmash</translation>
    </message>
    <message>
        <source>The thumbnail of a Text Mishmash effect</source>
        <translation>La miniature d&apos;un effet Text Mishmash</translation>
    </message>
</context>
<context>
    <name>KNWarningDialog</name>
    <message>
        <source>Please read carefully before proceeding!</source>
        <translation>Lisez attentivement avant de continuer&#xa0;!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>KNWatsThisDlg</name>
    <message>
        <source>Inspector</source>
        <translation>Inspecteur</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Éléments</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
</context>
<context>
    <name>KNWatsThisWidget</name>
    <message>
        <source>Visibility, level %1 </source>
        <translation>Visibilité, niveau %1 </translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Niveau</translation>
    </message>
    <message>
        <source>GUID</source>
        <translation>GUID</translation>
    </message>
    <message>
        <source>Tails name</source>
        <translation>Nom de la tuile chaînée</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Outils</translation>
    </message>
    <message>
        <source>ZOrder</source>
        <translation>Ordre Z</translation>
    </message>
    <message>
        <source>Vertical adj.</source>
        <translation>Ajust. vertical</translation>
    </message>
    <message>
        <source>Horizontal adj.</source>
        <translation>Ajust. horizontal</translation>
    </message>
    <message>
        <source>Delete ?</source>
        <translation>Supprimer&#xa0;?</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message>
        <source>Do you really want to delete &quot;%1&quot; ?</source>
        <translation>Voulez-vous vraiment supprimer «&#xa0;%1&#xa0;»&#xa0;?</translation>
    </message>
</context>
<context>
    <name>KNWelcomePage</name>
    <message>
        <source>A board editor for tile-based board games, by Ostravo.</source>
        <translation>Un éditeur de plateaux pour les jeux de plateau à tuiles, par Ostravo.</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Nouveau projet</translation>
    </message>
    <message>
        <source>Choose a package and create a new project.</source>
        <translation>Choisissez un paquet et créez un nouveau projet.</translation>
    </message>
    <message>
        <source>Open project</source>
        <translation>Ouvrir un projet</translation>
    </message>
    <message>
        <source>Open a project (.knv) file.</source>
        <translation>Ouvrir un fichier de projet (.knv).</translation>
    </message>
    <message>
        <source>Download new packages</source>
        <translation>Télécharger des paquets</translation>
    </message>
    <message>
        <source>Get new packages for your favorites games.</source>
        <translation>Obtenez de nouveaux paquets pour vos jeux préférés.</translation>
    </message>
    <message>
        <source>Manage packages</source>
        <translation>Gérer les paquets</translation>
    </message>
    <message>
        <source>Manage packages (import, remove, check, ...).</source>
        <translation>Gérer les paquets (importer, supprimer, vérifier...).</translation>
    </message>
    <message>
        <source>Open Log</source>
        <translation>Ouvrir le journal</translation>
    </message>
    <message>
        <source>Display log.</source>
        <translation>Afficher le journal.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Display the current settings.</source>
        <translation>Afficher les paramètres actuels.</translation>
    </message>
    <message>
        <source>Velmora - Facebook</source>
        <translation>Velmora - Facebook</translation>
    </message>
    <message>
        <source>Visit the Velmora Facebook page</source>
        <translation>Visiter la page Facebook de Velmora</translation>
    </message>
    <message>
        <source>Ostravo</source>
        <translation>Ostravo</translation>
    </message>
    <message>
        <source>Visit the Ostravo youtube channel.</source>
        <translation>Visiter la chaîne YouTube d&apos;Ostravo.</translation>
    </message>
    <message>
        <source>Last news</source>
        <translation>Dernières nouvelles</translation>
    </message>
    <message>
        <source>Display the lastest news</source>
        <translation>Afficher les dernières nouvelles</translation>
    </message>
    <message>
        <source>A new version (</source>
        <translation>Une nouvelle version (</translation>
    </message>
    <message>
        <source>) is available.</source>
        <translation>) est disponible.</translation>
    </message>
    <message>
        <source>File has been removed or is currently inaccessible.</source>
        <translation>Le fichier a été supprimé ou est inaccessible pour le moment.</translation>
    </message>
    <message>
        <source>No packages.</source>
        <translation>Aucun paquet.</translation>
    </message>
    <message>
        <source>No packages found. Launch the downloader instead?</source>
        <translation>Aucun paquet trouvé. Lancer plutôt le gestionnaire de téléchargement&#xa0;?</translation>
    </message>
    <message>
        <source>Open projet</source>
        <translation>Ouvrir un projet</translation>
    </message>
    <message>
        <source>Korvane! project files (*.knv)</source>
        <translation>Fichiers de projet Korvane! (*.knv)</translation>
    </message>
</context>
<context>
    <name>KNWelcomePageClass</name>
    <message>
        <source>Velmora</source>
        <translation>Velmora</translation>
    </message>
    <message>
        <source>by</source>
        <translation>par</translation>
    </message>
    <message>
        <source>Getting Started</source>
        <translation>Pour commencer</translation>
    </message>
    <message>
        <source>A new version is available!</source>
        <translation>Une nouvelle version est disponible&#xa0;!</translation>
    </message>
    <message>
        <source>Download it!</source>
        <translation>Téléchargez-la&#xa0;!</translation>
    </message>
</context>
<context>
    <name>KNWhatsNewDialog</name>
    <message>
        <source>Last News</source>
        <translation>Dernières nouvelles</translation>
    </message>
</context>
<context>
    <name>KNWhatsNewDialogClass</name>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>0 / 0</source>
        <translation>0 / 0</translation>
    </message>
    <message>
        <source>Don&apos;t show this again</source>
        <translation>Ne plus afficher</translation>
    </message>
</context>
<context>
    <name>KNXOverDialog</name>
    <message>
        <source>Unable to continue.</source>
        <translation>Impossible de continuer.</translation>
    </message>
    <message>
        <source>Manage project Cross-Overs</source>
        <translation>Gérer les cross-overs du projet</translation>
    </message>
    <message>
        <source>Pre-guid</source>
        <translation>Pré-GUID</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>add-ons</source>
        <translation>extensions</translation>
    </message>
    <message>
        <source>Selected tree nodes</source>
        <translation>Nœuds choisis</translation>
    </message>
    <message>
        <source>Group all items</source>
        <translation>Grouper tous les éléments</translation>
    </message>
    <message>
        <source>Category color</source>
        <translation>Couleur de la catégorie</translation>
    </message>
    <message>
        <source>You can&apos;t include the main project package.</source>
        <translation>Vous ne pouvez pas inclure le paquet principal du projet.</translation>
    </message>
    <message>
        <source>The package is already inlcuded.</source>
        <translation>Le paquet est déjà inclus.</translation>
    </message>
    <message>
        <source>Please select a cross-over package first.</source>
        <translation>Veuillez d&apos;abord choisir un paquet de cross-over.</translation>
    </message>
    <message>
        <source>Continue ?</source>
        <translation>Continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Removing a Cross-Over in your project may result in lost of some tiles and unexpected results. Do you want to continue ?</source>
        <translation>Retirer un cross-over de votre projet peut faire perdre des tuiles et donner des résultats inattendus. Voulez-vous continuer&#xa0;?</translation>
    </message>
    <message>
        <source>The nodes of &quot;%1&quot; could not be loaded, so its node choice stays as it is. See the log for the reason.</source>
        <translation>Les nœuds de «&#xa0;%1&#xa0;» n&apos;ont pas pu être chargés&#xa0;: leur sélection reste inchangée. La raison figure dans le journal.</translation>
    </message>
    <message>
        <source>Changing the add-ons in your project may result in lost of some tiles and unexpected results. Do you want to continue ?</source>
        <translation>Modifier les extensions de votre projet peut faire perdre des tuiles et donner des résultats inattendus. Voulez-vous continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Cross-over ok.</source>
        <translation>Cross-overs modifiés.</translation>
    </message>
    <message>
        <source>Cross-over ok, but with some errors.</source>
        <translation>Cross-overs modifiés, mais avec des erreurs.</translation>
    </message>
    <message>
        <source>The cross-overs could not be changed: the project could not be reopened. See the log for the reason.</source>
        <translation>Les cross-overs n&apos;ont pas pu être modifiés&#xa0;: le projet n&apos;a pas pu être rouvert. La raison figure dans le journal.</translation>
    </message>
</context>
<context>
    <name>KNXOverDialogClass</name>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>KNXOverGameSelectionDialog</name>
    <message>
        <source>Unable to continue.</source>
        <translation>Impossible de continuer.</translation>
    </message>
    <message>
        <source>Please select a game first.</source>
        <translation>Veuillez d&apos;abord choisir un jeu.</translation>
    </message>
</context>
<context>
    <name>KNXOverGameSelectionDialogClass</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>KNXOverTreeSelectionDialog</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Select nodes</source>
        <translation>Choisir des nœuds</translation>
    </message>
    <message>
        <source>Select nodes for </source>
        <translation>Choisir des nœuds pour </translation>
    </message>
</context>
<context>
    <name>KNXOverWarningDialogClass</name>
    <message>
        <source>Never show this again</source>
        <translation>Ne plus jamais afficher</translation>
    </message>
    <message>
        <source>I understand, let me try!</source>
        <translation>J&apos;ai compris, laissez-moi essayer&#xa0;!</translation>
    </message>
    <message>
        <source>NO! I don&apos;t want to risk anything...</source>
        <translation>NON&#xa0;! Je ne veux prendre aucun risque...</translation>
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
        <translation>Dossier du logiciel&#xa0;: </translation>
    </message>
    <message>
        <source>OS local : </source>
        <translation>Langue du système&#xa0;: </translation>
    </message>
    <message>
        <source>Language from INI : </source>
        <translation>Langue du fichier INI&#xa0;: </translation>
    </message>
    <message>
        <source>something changed</source>
        <translation>Modifications non enregistrées</translation>
    </message>
    <message>
        <source>Save your changes before leaving?</source>
        <translation>Enregistrer vos modifications avant de quitter&#xa0;?</translation>
    </message>
    <message>
        <source>Don&apos;t leave</source>
        <translation>Ne pas quitter</translation>
    </message>
    <message>
        <source>The window layout could not be written to %1.</source>
        <translation>La disposition de la fenêtre n&apos;a pas pu être écrite dans %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n package(s) loaded.</source>
        <translation>
            <numerusform>%n paquet chargé.</numerusform>
            <numerusform>%n paquets chargés.</numerusform>
        </translation>
    </message>
    <message>
        <source>Applying style &quot;%1&quot;</source>
        <translation>Application du style «&#xa0;%1&#xa0;»</translation>
    </message>
</context>
<context>
    <name>KorvaneClass</name>
    <message>
        <source>Korvane</source>
        <translation>Korvane</translation>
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
    <message>
        <source>Parameters count mismatch.</source>
        <translation>Nombre de paramètres incorrect.</translation>
    </message>
    <message>
        <source>Duplicate GUID.</source>
        <translation>GUID en double.</translation>
    </message>
    <message>
        <source>GUID is empty.</source>
        <translation>Le GUID est vide.</translation>
    </message>
    <message>
        <source>Out of range.</source>
        <translation>Hors limites.</translation>
    </message>
    <message>
        <source>Critical key not found.</source>
        <translation>Clé essentielle introuvable.</translation>
    </message>
    <message>
        <source>Cannot load ressource.</source>
        <translation>Impossible de charger la ressource.</translation>
    </message>
    <message>
        <source>Ressource is NULL.</source>
        <translation>La ressource est NULL.</translation>
    </message>
    <message>
        <source>GUID not found.</source>
        <translation>GUID introuvable.</translation>
    </message>
    <message>
        <source>Cannot finalize.</source>
        <translation>Impossible de finaliser.</translation>
    </message>
    <message>
        <source>Value is NULL.</source>
        <translation>La valeur est NULL.</translation>
    </message>
    <message>
        <source>Ptr are differents.</source>
        <translation>Les pointeurs sont différents.</translation>
    </message>
    <message>
        <source>Vital data not found.</source>
        <translation>Données vitales introuvables.</translation>
    </message>
    <message>
        <source>Cannot create file.</source>
        <translation>Impossible de créer le fichier.</translation>
    </message>
    <message>
        <source>Database not found.</source>
        <translation>Base de données introuvable.</translation>
    </message>
    <message>
        <source>Invalid Argument.</source>
        <translation>Argument invalide.</translation>
    </message>
    <message>
        <source>Value out of range.</source>
        <translation>Valeur hors limites.</translation>
    </message>
    <message>
        <source>Guid not found.</source>
        <translation>GUID introuvable.</translation>
    </message>
    <message>
        <source>Unknown parameter.</source>
        <translation>Paramètre inconnu.</translation>
    </message>
    <message>
        <source>Parameters mismatch.</source>
        <translation>Paramètres incorrects.</translation>
    </message>
    <message>
        <source>Duplicate value.</source>
        <translation>Valeur en double.</translation>
    </message>
    <message>
        <source>Error in formulae.</source>
        <translation>Erreur dans la formule.</translation>
    </message>
    <message>
        <source>Value not found.</source>
        <translation>Valeur introuvable.</translation>
    </message>
    <message>
        <source>Invalid constant.</source>
        <translation>Constante invalide.</translation>
    </message>
    <message>
        <source>Define not found.</source>
        <translation>Définition introuvable.</translation>
    </message>
    <message>
        <source>Package source too large (%1 bytes).</source>
        <translation>Source du paquet trop grande (%1 octets).</translation>
    </message>
    <message>
        <source>The rendered board is too large at render zoom %1: it is drawn at zoom %2.</source>
        <translation>Le plateau rendu est trop grand au zoom de rendu %1&#xa0;: il est dessiné au zoom %2.</translation>
    </message>
</context>
</TS>
