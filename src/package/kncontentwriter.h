#pragma once

#include <QString>

// Writer of a package's generated-content file. The generated sections come with the
// generated content writer; for now the package only owns and releases it.
class KNContentWriter
{
};

// A new reserved guid: "{VLM}", the time as "HHmmss" and three random digits (000 to 998).
QString generatedGuid();
