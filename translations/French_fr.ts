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
        <translation>&amp;Recharger</translation>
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
        <translation>A&amp;juster le nombre d&apos;éléments</translation>
    </message>
    <message>
        <source>Manage current projet add-ons</source>
        <translation>Gérer les extensions du projet</translation>
    </message>
    <message>
        <source>Manage Cross-Overs</source>
        <translation>Gérer les Cross-Overs</translation>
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
        <translation>Télécharger des packages</translation>
    </message>
    <message>
        <source>Restart Package manager</source>
        <translation>Relancer le gestionnaire de packages</translation>
    </message>
    <message>
        <source>Open Package Folder</source>
        <translation>Ouvrir le dossier des packages</translation>
    </message>
    <message>
        <source>&amp;Keys</source>
        <translation>&amp;Touches</translation>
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
        <translation>&amp;Tourner</translation>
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
        <translation>Zoom d&apos;origine (&amp;*)</translation>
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
        <translation>(dé)verrouiller : niveau des textes</translation>
    </message>
    <message>
        <source>(un)lock : </source>
        <translation>(dé)verrouiller : </translation>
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
        <translation>Offrez-moi un café ! (tipeee)</translation>
    </message>
    <message>
        <source>Recent list</source>
        <translation>Liste des projets récents</translation>
    </message>
    <message>
        <source>Need help?</source>
        <translation>Besoin d&apos;aide ?</translation>
    </message>
    <message>
        <source>You&apos;ll have it... later!</source>
        <translation>Vous l&apos;aurez... plus tard !</translation>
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
        <translation>Recharger</translation>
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
        <translation>Redimensionner le plateau</translation>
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
        <translation>Tourner</translation>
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
        <translation>Mode (éditeur)</translation>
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
        <translation>Basculer entre les pages de l&apos;éditeur</translation>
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
        <translation>Zoom d&apos;origine</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Calques</translation>
    </message>
    <message>
        <source>show/hide 1</source>
        <translation>afficher/masquer 1</translation>
    </message>
    <message>
        <source>show/hide 2</source>
        <translation>afficher/masquer 2</translation>
    </message>
    <message>
        <source>show/hide 3</source>
        <translation>afficher/masquer 3</translation>
    </message>
    <message>
        <source>show/hide 4</source>
        <translation>afficher/masquer 4</translation>
    </message>
    <message>
        <source>show/hide 5</source>
        <translation>afficher/masquer 5</translation>
    </message>
    <message>
        <source>show/hide 6</source>
        <translation>afficher/masquer 6</translation>
    </message>
    <message>
        <source>show/hide 7</source>
        <translation>afficher/masquer 7</translation>
    </message>
    <message>
        <source>show/hide 8</source>
        <translation>afficher/masquer 8</translation>
    </message>
    <message>
        <source>show/hide 9</source>
        <translation>afficher/masquer 9</translation>
    </message>
    <message>
        <source>show/hide text</source>
        <translation>afficher/masquer le texte</translation>
    </message>
    <message>
        <source>Lock/Unlock 1</source>
        <translation>verrouiller/déverrouiller 1</translation>
    </message>
    <message>
        <source>Lock/Unlock 2</source>
        <translation>verrouiller/déverrouiller 2</translation>
    </message>
    <message>
        <source>Lock/Unlock 3</source>
        <translation>verrouiller/déverrouiller 3</translation>
    </message>
    <message>
        <source>Lock/Unlock 4</source>
        <translation>verrouiller/déverrouiller 4</translation>
    </message>
    <message>
        <source>Lock/Unlock 5</source>
        <translation>verrouiller/déverrouiller 5</translation>
    </message>
    <message>
        <source>Lock/Unlock 6</source>
        <translation>verrouiller/déverrouiller 6</translation>
    </message>
    <message>
        <source>Lock/Unlock 7</source>
        <translation>verrouiller/déverrouiller 7</translation>
    </message>
    <message>
        <source>Lock/Unlock 8</source>
        <translation>verrouiller/déverrouiller 8</translation>
    </message>
    <message>
        <source>Lock/Unlock 9</source>
        <translation>verrouiller/déverrouiller 9</translation>
    </message>
    <message>
        <source>Lock/Unlock text</source>
        <translation>verrouiller/déverrouiller le texte</translation>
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
        <source>Resize the board</source>
        <translation>Redimensionner le plateau</translation>
    </message>
    <message>
        <source>Manage add-ons packages</source>
        <translation>Gérer les packages d&apos;extension</translation>
    </message>
    <message>
        <source>Manage add-ons in the project</source>
        <translation>Gérer les extensions du projet</translation>
    </message>
    <message>
        <source>Manage XOvers</source>
        <translation>Gérer les XOvers</translation>
    </message>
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
<context>
    <name>KNTileAdjustmentDialog</name>
    <message>
        <source>Tile count adjustment</source>
        <translation>Ajustement du nombre de tuiles</translation>
    </message>
    <message>
        <source>Continue ?</source>
        <translation>Continuer ?</translation>
    </message>
    <message>
        <source>Something has changed. Do you want to continue?</source>
        <translation>Des modifications ont été faites. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>Error while creating the temporary file.</source>
        <translation>Erreur lors de la création du fichier temporaire.</translation>
    </message>
    <message>
        <source>The file is invalid or corrupted.</source>
        <translation>Le fichier est invalide ou corrompu.</translation>
    </message>
    <message>
        <source>Modifying items count may result in lost of some tiles. Do you want to continue ?</source>
        <translation>Modifier le nombre d&apos;éléments peut faire perdre des tuiles. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>Content has changed. Save before continue ?</source>
        <translation>Le contenu a changé. Enregistrer avant de continuer ?</translation>
    </message>
    <message>
        <source>The project could not be written to &quot;%1&quot;. Check that the folder can be written, then try again.</source>
        <translation>Le projet n&apos;a pas pu être écrit dans « %1 ». Vérifiez que le dossier est accessible en écriture, puis réessayez.</translation>
    </message>
    <message>
        <source>Resize ok.</source>
        <translation>Redimensionnement réussi.</translation>
    </message>
    <message>
        <source>Resize ok, but with some errors.</source>
        <translation>Redimensionnement réussi, mais avec des erreurs.</translation>
    </message>
    <message>
        <source>Resize failed: the project could not be rebuilt. See the log for details.</source>
        <translation>Échec du redimensionnement : le projet n&apos;a pas pu être reconstruit. Consultez le journal pour le détail.</translation>
    </message>
</context>
<context>
    <name>KNTileAdjustmentDialogClass</name>
    <message>
        <source>You can adjust individually every tile count. The minimum can&apos;t be under the count defined in the packages. Be careful, if you reduce the number of tiles under what you&apos;ve used in your project, you&apos;ll lose data.</source>
        <translation>Vous pouvez ajuster le nombre de chaque tuile. Le minimum ne peut pas être inférieur au nombre défini dans les paquets. Attention : si vous réduisez le nombre de tuiles sous ce que votre projet utilise, vous perdrez des données.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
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
        <translation>Rectangle de l&apos;image</translation>
    </message>
    <message>
        <source>Destination rect</source>
        <translation>Rectangle de destination</translation>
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
        <translation>L&apos;image n&apos;a pas pu être enregistrée sous « %1 » : %2</translation>
    </message>
    <message>
        <source>The bitmap could not be written to &quot;%1&quot;: %2</source>
        <translation>L&apos;image n&apos;a pas pu être écrite dans « %1 » : %2</translation>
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
        <translation>Rectangle de destination au-dessus (jaune)</translation>
    </message>
</context>
<context>
    <name>KNAdjustmentDialogClass</name>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
</TS>
