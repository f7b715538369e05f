// StrStream: the output stream a Str attaches to its representation; formatted output lands
// directly in the representation's storage, which grows through the owning Str.
#pragma once

#include <ostream>
#include <streambuf>

#include "strings/str.h"

namespace pellam {

// A stream buffer whose put area is the storage of one StrRep: [chars, chars + capacity).
class StrStreamBuf : public std::streambuf {
public:
    explicit StrStreamBuf(Str* owner) : owner_(owner) {}

    Str* owner() const { return owner_; }
    void setOwner(Str* owner) { owner_ = owner; }

    // Points the put area at a representation's storage, with the write position at offset.
    void repoint(StrRep* rep, int offset);
    int writePosition() const { return static_cast<int>(pptr() - pbase()); }

protected:
    int_type overflow(int_type ch) override;
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;
    int sync() override { return 0; }

private:
    Str* owner_;
};

class StrStream : public std::ostream {
public:
    StrStream(Str* owner, StrRep* rep);
    StrStream(const StrStream&) = delete;
    StrStream& operator=(const StrStream&) = delete;

    StrStreamBuf& buffer() { return buf_; }
    const StrStreamBuf& buffer() const { return buf_; }

private:
    StrStreamBuf buf_;
};

}  // namespace pellam
