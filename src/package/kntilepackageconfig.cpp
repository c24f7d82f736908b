/*
 * Holds four loading and editing flags behind plain getters and setters. A setter only stores its
 * value: no signal is emitted and no other flag changes, so code that depends on a flag has to
 * read it when needed.
 */
#include "kntilepackageconfig.h"

void KNTilePackageConfig::copyFlags(const KNTilePackageConfig& source)
{
    m_skipChains = source.m_skipChains;
    m_placeholder = source.m_placeholder;
}

bool KNTilePackageConfig::editorTools() const
{
    return m_editorTools;
}

void KNTilePackageConfig::setEditorTools(bool editorTools)
{
    m_editorTools = editorTools;
}

bool KNTilePackageConfig::skipChains() const
{
    return m_skipChains;
}

void KNTilePackageConfig::setSkipChains(bool skipChains)
{
    m_skipChains = skipChains;
}

bool KNTilePackageConfig::nodesOnly() const
{
    return m_nodesOnly;
}

void KNTilePackageConfig::setNodesOnly(bool nodesOnly)
{
    m_nodesOnly = nodesOnly;
}

bool KNTilePackageConfig::isPlaceholder() const
{
    return m_placeholder;
}

void KNTilePackageConfig::setPlaceholder(bool placeholder)
{
    m_placeholder = placeholder;
}
