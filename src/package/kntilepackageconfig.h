#pragma once

#include <QObject>

// Flags that steer the loading and the editing of a package.
class KNTilePackageConfig : public QObject
{
    Q_OBJECT

public:
    KNTilePackageConfig() = default;

    // Copies the chain and placeholder flags; the editor-tools and nodes-only flags stay.
    void copyFlags(const KNTilePackageConfig& source);

    // Reports add the built-in mini-board editor.
    bool editorTools() const;
    void setEditorTools(bool editorTools);
    // The loader skips the chain sections.
    bool skipChains() const;
    void setSkipChains(bool skipChains);
    // The loader reads only the node sections.
    bool nodesOnly() const;
    void setNodesOnly(bool nodesOnly);
    // The empty package made while no project is loaded; editor actions are off.
    bool isPlaceholder() const;
    void setPlaceholder(bool placeholder);

private:
    bool m_editorTools = true;
    bool m_skipChains = false;
    bool m_nodesOnly = false;
    bool m_placeholder = false;
};
