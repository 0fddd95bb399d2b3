#pragma once
// What the embedded engine needs of the system before its first attachment.

namespace EmbeddedEngine {

// The engine keeps its lock files in /tmp/firebird; when that folder belongs to another
// user who did not let us write there, it gets a folder of this user's own
// (FIREBIRD_LOCK), unless one was chosen already.
void chooseLockFolder();

} // namespace EmbeddedEngine
