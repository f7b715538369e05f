// A document in the marker format (a form or library file) as the Assistant changes it
// (method_document.cpp): its Uses and Type methods of one object replaced in place, every other
// byte kept, and the file replaced whole or not at all.
#pragma once

#include <functional>
#include <string>

namespace pellam::script {

// The object whose Uses and Type methods the Assistant updates: that of the document's first Uses
// or Type block, else the form's ("form NAME" in a form's object section), else that of its first
// block, else "#Library".
std::string documentObject(const std::string& document);

// The document with the object's Uses block holding `uses` and its Type block holding `type`
// (objects compared ignoring case, as the declaration scanner compares them). The texts' line
// ends become the document's (those of its first marker line); a text gets a line end after its
// last line. The first block of each name receives the text and later blocks of that name of the
// object are dropped, since the scanner joined them. A missing Uses block is added before the
// object's first block (before the first block, or at the end, when it has none); a missing Type
// block before the Uses block, unless `type` is empty.
std::string replaceUsesAndType(const std::string& document, const std::string& object, const std::string& uses,
                               const std::string& type);

using RenameFunction = std::function<int(const char* from, const char* to)>;

// Writes `text` as the file's new contents: into a temporary file beside it, which then replaces
// it by a rename, so the file is either as it was or wholly new; the new file keeps the old one's
// permission bits. A file whose permission bits allow no writing is refused. False with `error`
// set when any step fails; the temporary file is removed then.
bool replaceFileText(const std::string& path, const std::string& text, std::string& error,
                     const RenameFunction& renameFile = {});

}  // namespace pellam::script
