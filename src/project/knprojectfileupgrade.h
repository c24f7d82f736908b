#pragma once

#include <QString>

// Rewrites a project file of an older format (save_file_version below 6) from its backup
// copy: report groups become instance groups and report item keys become numbered lists
// that start with the item's kind. The project file is replaced only once the converted
// file is complete; false when the backup cannot be read or the file cannot be written,
// and the project file is then as it was. A file that is already current, or that is no
// project at all, is left alone and answers true.
bool upgradeProjectFile(const QString& sourcePath, const QString& targetPath);
