// The studio's own settings, kept in the registry under the key
// HKEY_CURRENT_USER\Software\Quillmoss\Studio\AddIns\<ProgID>: whether an add-in was ever loaded
// (so that only its very first connection is told firstTime), and the toolbar buttons it placed,
// which stay on the toolbar at its later loads as the IDE keeps them.
#pragma once

#include <string>
#include <vector>

namespace studio {

bool WasConnectedBefore(const std::string& progId);
// Why the settings could not be written, or empty.
std::string RememberConnected(const std::string& progId);

// The commands whose buttons the add-in placed, in the order placed.
std::vector<std::string> RememberedButtons(const std::string& progId);
std::string RememberButtons(const std::string& progId, const std::vector<std::string>& commands);

}  // namespace studio
