// The site's files as the page lists them: the pack the web face looks its
// pictures up in (picture_variant.h), where the desktop looks in its
// folder.
#pragma once

namespace platform {

// `files`: the site's paths, one a line. Replaces any listing before.
void listPack(const char* files);

}  // namespace platform
