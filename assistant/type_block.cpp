// Type text update: alias definitions under an existing Type keyword, or a new Type block.
#include "assistant/type_block.h"

#include "assistant/declaration_syntax.h"
#include "strings/pattern.h"

namespace pellam {

const ArrayAlias ArrayAliases[4] = {
    {"tkArrayLongint", "tkArrayLongint[ \t]*=[ \t]*Array[ \t]*\\[\\][ \t]*Longint",
     "\ttkArrayLongint = Array[] Longint\n", "Type\n\ttkArrayLongint = Array[] Longint"},
    {"tkArrayString", "tkArrayString[ \t]*=[ \t]*Array[ \t]*\\[\\][ \t]*String",
     "\ttkArrayString = Array[] String\n", "Type\n\ttkArrayString = Array[] String"},
    {"tkDynArrayLogical", "tkDynArrayLogical[ \t]*=[ \t]*DynArray[ \t]*\\[\\][ \t]*Logical",
     "\ttkDynArrayLogical = DynArray[] Logical\n", "Type\n\ttkDynArrayLogical = DynArray[] Logical"},
    {"tkDynArrayString", "tkDynArrayString[ \t]*=[ \t]*DynArray[ \t]*\\[\\][ \t]*String",
     "\ttkDynArrayString = DynArray[] String\n", "Type\n\ttkDynArrayString = DynArray[] String"},
};

void updateTypeText(Str& type, const Str& uses, bool typeFound, bool includeAll)
{
    bool named[4];
    bool anyNamed = false;
    for (int i = 0; i < 4; ++i) {
        named[i] = uses.contains(ArrayAliases[i].name);
        anyNamed = anyNamed || named[i];
    }
    if (!includeAll && !anyNamed) return;

    if (!typeFound) {
        type = "Type\n";
        for (int i = 0; i < 4; ++i)
            if (named[i]) type.append(ArrayAliases[i].newBlockLine);
        type.append("endType");
        return;
    }
    Pattern keyword(TypeKeywordPattern);
    for (int i = 0; i < 4; ++i) {
        if (!named[i]) continue;
        Pattern definition(ArrayAliases[i].definition);
        int16_t length = 0;
        if (type.findPattern(definition, 0, length) >= 0) continue;
        const int16_t at = type.findPattern(keyword, 0, length);
        if (at >= 0) type.sub(at, length) = ArrayAliases[i].keywordReplacement;
    }
}

}  // namespace pellam
