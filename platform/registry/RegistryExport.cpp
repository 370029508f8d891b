/*
 * Reads the whole registry once and resolves every requested path against that one tree, so all
 * sections of an export come from the same state. A failed read returns before the caller's text
 * is touched.
 */
#include "platform/registry/RegistryExport.h"

#include <algorithm>
#include <memory>

#include "platform/kernel/Errors.h"
#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryTree.h"
#include "platform/registry/RegistryWriter.h"

namespace platform {

LONG ExportRegistryKeys(const std::vector<std::string>& paths, std::string& text,
                        std::string& failure) {
    std::unique_ptr<CRegistryKey> tree;
    const LONG result = CRegistryFile(RegistryPath()).Read(tree, failure);
    if (result != ERROR_SUCCESS) {
        return result;
    }
    text = "REGEDIT4\n\n";
    for (const std::string& path : paths) {
        std::vector<std::string> names;
        // Splits at backslashes: "A\B" has size 3 and gives "A", then "B", leaving the start at 4.
        // A trailing backslash yields a last, empty name.
        for (std::size_t start = 0; start <= path.size();) {
            const std::size_t slash = std::min(path.find('\\', start), path.size());
            names.push_back(path.substr(start, slash - start));
            start = slash + 1;
        }
        if (const CRegistryKey* key = FindKey(static_cast<const CRegistryKey&>(*tree), names)) {
            AppendKeyBlocks(text, path, *key);
        }
    }
    return ERROR_SUCCESS;
}

}  // namespace platform
