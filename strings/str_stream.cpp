// StrStream and StrStreamBuf: formatted output straight into a Str's storage.
#include "strings/str_stream.h"

#include <locale>

namespace pellam {

void StrStreamBuf::repoint(StrRep* rep, int offset)
{
    char* base = rep->chars;
    setp(base, base + rep->capacity);
    if (offset < 0) offset = 0;
    if (offset > rep->capacity) offset = rep->capacity;
    pbump(offset);
}

StrStreamBuf::int_type StrStreamBuf::overflow(int_type ch)
{
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    // The owner grows by one step and re-points this buffer; a fixed or full string cannot.
    if (!owner_ || !owner_->growStreamStorage() || pptr() == epptr()) return traits_type::eof();
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return ch;
}

StrStreamBuf::pos_type StrStreamBuf::seekoff(off_type off, std::ios_base::seekdir dir,
                                             std::ios_base::openmode which)
{
    if (!(which & std::ios_base::out)) return pos_type(off_type(-1));
    off_type base = 0;
    if (dir == std::ios_base::cur)
        base = pptr() - pbase();
    else if (dir == std::ios_base::end)
        base = epptr() - pbase();
    off_type target = base + off;
    if (target < 0 || target > epptr() - pbase()) return pos_type(off_type(-1));
    setp(pbase(), epptr());
    pbump(static_cast<int>(target));
    return pos_type(target);
}

StrStreamBuf::pos_type StrStreamBuf::seekpos(pos_type pos, std::ios_base::openmode which)
{
    return seekoff(off_type(pos), std::ios_base::beg, which);
}

StrStream::StrStream(Str* owner, StrRep* rep) : std::ostream(nullptr), buf_(owner)
{
    rdbuf(&buf_);
    imbue(std::locale::classic());
    buf_.repoint(rep, 0);
}

}  // namespace pellam
