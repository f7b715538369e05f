// Recursive-descent parsing of declarations, statements and expressions.
//
// "=" assigns at the start of a statement and compares inside expressions. A statement is a
// keyword statement, an assignment or a call. A return value, and the result type of a method
// or prototype, stand on the same line as the "return" or the ")" before them.
// Precedence, loosest first: or; and; not; = <> < > <= >=; + -; * /; unary -; . [ ] ( ).
#include "script/parser.h"

#include <algorithm>
#include <set>

#include "script/ascii_lower.h"

namespace pellam::script {

namespace {

// Keys that name() refuses as identifiers. Since "array" and "dynarray" are absent, a variable may
// bear those names, although typeExpr() reads them as the start of an array type.
const std::set<std::string>& reservedWords()
{
    static const std::set<std::string> words = {
        "if", "then", "else", "endif", "while", "endwhile", "for", "from", "to", "step", "endfor",
        "foreach", "in", "endforeach", "switch", "case", "otherwise", "endswitch", "scan", "endscan",
        "try", "onfail", "endtry", "return", "quitloop", "loop", "method", "endmethod", "proc",
        "endproc", "var", "endvar", "const", "endconst", "type", "endtype", "uses", "enduses", "and",
        "or", "not", "true", "false", "yes", "no", "iif"};
    return words;
}

// Words that end a statement list.
bool endsBlock(const Token& t)
{
    static const std::set<std::string> words = {"else", "endif", "endwhile", "endfor", "endforeach",
                                                "case", "otherwise", "endswitch", "endscan", "onfail",
                                                "endtry", "endmethod", "endproc"};
    return t.kind == TokenKind::End || (t.kind == TokenKind::Name && words.count(t.key));
}

// Walks the target and the arguments of the whole tree, so a call buried in an index or an operand
// counts too. The recursion stays shallow because binary(), unaryOf() and grow() cap the height of
// the trees they build.
bool callsAnything(const Expr& e)
{
    if (e.kind == ExprKind::Call || e.kind == ExprKind::MethodCall) return true;
    if (e.target && callsAnything(*e.target)) return true;
    for (const auto& a : e.args)
        if (callsAnything(*a)) return true;
    return false;
}

// One pass over the tokens with a single cursor, i_. Each parsing method starts with the cursor on
// the first token of its construct and leaves it on the first token after it. The first error
// throws LoadError and ends the parse, with no recovery. The token vector and the Unit are held by
// reference and must outlive the parser; as the vector does not change, Token references stay
// valid after the cursor moves on.
class Parser {
public:
    Parser(const std::vector<Token>& tokens, const std::string& object, Unit& unit)
        : t_(tokens), object_(object), unit_(unit) {}

    // Declaration blocks may come in any order and may repeat, each adding to what the Unit
    // already holds. usesBlock(), typeBlock(), constBlock(), varBlock() and method() consume their
    // opening keyword themselves, so it is only looked at here.
    void topLevel()
    {
        while (!at().is("") && at().kind != TokenKind::End) {
            const Token& t = at();
            if (t.is("uses")) unit_.uses.push_back(usesBlock());
            else if (t.is("type")) typeBlock();
            else if (t.is("const")) constBlock(unit_.consts);
            else if (t.is("var")) varBlock(unit_.vars);
            else if (t.is("method") || t.is("proc")) unit_.methods.push_back(method());
            else fail("expected 'method', 'proc', 'var', 'const', 'type' or 'uses'");
        }
    }

private:
    // ---- tokens
    const Token& at(size_t ahead = 0) const { return t_[std::min(i_ + ahead, t_.size() - 1)]; }
    // The cursor never leaves the last token. Reading at the end returns that token again, so a
    // loop that runs until a closing word has to test for TokenKind::End itself.
    const Token& next() { const Token& t = at(); if (i_ < t_.size() - 1) ++i_; return t; }
    bool accept(const char* word)
    {
        if (!at().is(word)) return false;
        next();
        return true;
    }
    // Reports the token under the cursor, so call it before consuming the offending token. Where
    // the fault lies in something already parsed, the code throws LoadError with that node's
    // position instead.
    [[noreturn]] void fail(const std::string& expected) const
    {
        throw LoadError(at().pos, expected + ", found " + at().describe());
    }
    const Token& expect(const char* word, const char* what = nullptr)
    {
        if (!at().is(word)) fail(what ? std::string(what) : std::string("expected '") + word + "'");
        return next();
    }
    const Token& name(const char* what)
    {
        if (at().kind != TokenKind::Name || reservedWords().count(at().key))
            fail(std::string("expected ") + what);
        return next();
    }
    bool sameLine(const Token& a, const Token& b) const { return a.pos.line == b.pos.line; }

    // Counts open recursion levels for the lifetime of the object, which bounds the parser's own
    // stack use. A method's body is level 1, an "if" body inside it level 2, and an expression
    // inside that level 3; each pair of parentheses adds one more. Level 101 is refused. Long
    // operator chains do not recurse, so binary() limits those by tree height.
    struct Nest {
        Nest(Parser& p) : p_(p)
        {
            if (++p_.nesting_ > kMaxNesting)
                throw LoadError(p_.at().pos, "nested more than " + std::to_string(kMaxNesting) + " levels deep");
        }
        ~Nest() { --p_.nesting_; }
        Parser& p_;
    };

    // ---- declarations
    TypeExpr typeExpr()
    {
        TypeExpr type;
        type.pos = at().pos;
        if (at().is("array") || at().is("dynarray")) {
            type.array = true;
            type.dyn = at().is("dynarray");
            type.text = next().text;
            expect("[", "expected '[' after Array");
            if (!type.dyn && at().kind == TokenKind::Integer) {
                // Each variable of the type holds its items from the start: a size the host could not
                // hold is refused here rather than cut.
                constexpr int64_t kMaxFixedItems = int64_t{1} << 20;
                // This check must precede the cast below: the token holds a wider integer than
                // type.size, and 2^20 = 1048576 is the largest count let through.
                if (at().integer > kMaxFixedItems)
                    fail("expected a fixed Array of at most " + std::to_string(kMaxFixedItems) + " items");
                type.size = static_cast<int>(next().integer);
                type.text += "[" + std::to_string(type.size) + "]";
            } else {
                type.text += "[]";
            }
            expect("]", "expected ']'");
            // Element types recurse without passing through block() or expression(), so a long run
            // of "Array[] Array[] ..." needs its own level count.
            Nest nest(*this);
            type.element = std::make_shared<TypeExpr>(typeExpr());
            type.text += " " + type.element->text;
            return type;
        }
        const Token& t = name("a type name");
        type.name = t.key;
        type.text = t.text;
        return type;
    }

    // Every parameter carries its own type; "a, b Number" is accepted in a var block but not here.
    // After a comma another parameter must follow, so a trailing comma is an error.
    std::vector<Param> params(bool prototype)
    {
        std::vector<Param> list;
        expect("(", "expected '(' before the parameters");
        if (accept(")")) return list;
        for (;;) {
            Param p;
            p.pos = at().pos;
            if (accept("var")) p.byRef = true;
            else if (accept("const")) p.constant = true;
            const Token& n = name("a parameter name");
            p.name = n.text;
            p.key = n.key;
            p.type = typeExpr();
            list.push_back(std::move(p));
            if (accept(")")) return list;
            expect(",", "expected ',' or ')' after a parameter");
        }
    }

    // A result type stands on the line of the ")" that closes the parameters, and is no
    // statement's start (a name followed by "=", ".", "(" or "[" begins the body instead).
    std::optional<TypeExpr> resultType()
    {
        // The token just consumed is the ")" that closed the parameters, because both callers run
        // params() immediately before this. Keep that order, or the line comparison uses the wrong
        // token.
        const Token& close = t_[i_ - 1];
        if (at().kind != TokenKind::Name || !sameLine(close, at()) || reservedWords().count(at().key))
            return std::nullopt;
        // The look-ahead is skipped for array types because their own "[" would otherwise make
        // them look like the start of a statement. In "run() x = 1" the "=" marks x as the body's
        // first word; in "run() String" with the body on the next line, String is the result.
        bool arrayType = at().is("array") || at().is("dynarray");
        const Token& after = at(1);
        if (!arrayType && (after.is("=") || after.is(".") || after.is("(") || after.is("[")))
            return std::nullopt;
        return typeExpr();
    }

    UsesBlock usesBlock()
    {
        UsesBlock uses;
        uses.pos = next().pos;
        const Token& lib = name("the name of a library or DLL after 'uses'");
        uses.library = lib.text;
        uses.key = lib.key;
        // Each round consumes at least a name or throws, so the loop ends. The explicit End test
        // gives an unclosed block a message that names the missing closer; the type, const and var
        // blocks do the same.
        while (!accept("enduses")) {
            if (at().kind == TokenKind::End) fail("expected 'endUses'");
            Prototype p;
            p.pos = at().pos;
            const Token& n = name("a prototype or 'endUses'");
            p.name = n.text;
            p.key = n.key;
            p.params = params(true);
            p.result = resultType();
            uses.prototypes.push_back(std::move(p));
        }
        return uses;
    }

    void typeBlock()
    {
        next();
        while (!accept("endtype")) {
            if (at().kind == TokenKind::End) fail("expected 'endType'");
            TypeDecl d;
            d.pos = at().pos;
            const Token& n = name("a type name or 'endType'");
            d.name = n.text;
            d.key = n.key;
            expect("=", "expected '=' after the type name");
            d.type = typeExpr();
            unit_.types.push_back(std::move(d));
        }
    }

    // Serves both the unit's constants and a const statement inside a method. Only the first "="
    // belongs to the declaration: "c = a = 1" makes c the result of comparing a with 1. No
    // separator is needed between entries, as the value ends at the first token that cannot
    // continue it.
    void constBlock(std::vector<ConstDecl>& out)
    {
        next();
        while (!accept("endconst")) {
            if (at().kind == TokenKind::End) fail("expected 'endConst'");
            ConstDecl d;
            d.pos = at().pos;
            const Token& n = name("a constant name or 'endConst'");
            d.name = n.text;
            d.key = n.key;
            expect("=", "expected '=' after the constant name");
            d.value = expression();
            out.push_back(std::move(d));
        }
    }

    void varBlock(std::vector<VarDecl>& out)
    {
        next();
        while (!accept("endvar")) {
            if (at().kind == TokenKind::End) fail("expected 'endVar'");
            // The type comes after the names, so they wait here until it is known. For "a, b
            // Number" both entries are collected first, then each gets a copy of the type and
            // moves to the output in the order written.
            std::vector<VarDecl> names;
            for (;;) {
                VarDecl d;
                d.pos = at().pos;
                const Token& n = name("a variable name or 'endVar'");
                d.name = n.text;
                d.key = n.key;
                names.push_back(std::move(d));
                if (!accept(",")) break;
            }
            TypeExpr type = typeExpr();
            for (auto& d : names) {
                d.type = type;
                out.push_back(std::move(d));
            }
        }
    }

    MethodDecl method()
    {
        MethodDecl m;
        m.pos = at().pos;
        m.object = object_;
        m.isProc = next().is("proc");
        const Token& n = name(m.isProc ? "a proc name" : "a method name");
        m.name = n.text;
        m.key = n.key;
        m.params = params(false);
        m.result = resultType();
        m.body = block();
        expect(m.isProc ? "endproc" : "endmethod", m.isProc ? "expected 'endProc'" : "expected 'endMethod'");
        return m;
    }

    // ---- statements
    Block block()
    {
        Nest nest(*this);
        Block body;
        while (!endsBlock(at())) body.push_back(statement());
        return body;
    }

    // A leading keyword picks the branch; anything else must turn out to be an assignment or a
    // call. The slots of Stmt are shared between kinds: elseBody holds the "else" part, the
    // "otherwise" part or the onFail handler, and value holds a start value, a collection, a
    // cursor, a result or a call.
    StmtPtr statement()
    {
        auto s = std::make_unique<Stmt>();
        s->pos = at().pos;
        const Token& t = at();
        if (t.is("if")) {
            next();
            s->kind = StmtKind::If;
            s->cond = expression();
            expect("then", "expected 'then' after the condition");
            s->body = block();
            if (accept("else")) {
                // Set apart from elseBody so that an "else" with nothing in it can still be told
                // from no "else" at all.
                s->hasElse = true;
                s->elseBody = block();
            }
            expect("endif", "expected 'else' or 'endIf'");
        } else if (t.is("while")) {
            next();
            s->kind = StmtKind::While;
            s->cond = expression();
            s->body = block();
            expect("endwhile", "expected 'endWhile'");
        } else if (t.is("for")) {
            next();
            s->kind = StmtKind::For;
            s->target = nameExpr("a loop variable after 'for'");
            expect("from", "expected 'from' after the loop variable");
            s->value = expression();
            expect("to", "expected 'to' after the start value");
            s->limit = expression();
            if (accept("step")) s->step = expression();
            s->body = block();
            expect("endfor", "expected 'endFor'");
        } else if (t.is("foreach")) {
            next();
            s->kind = StmtKind::ForEach;
            s->target = nameExpr("a variable after 'forEach'");
            expect("in", "expected 'in' after the variable");
            s->value = expression();
            s->body = block();
            expect("endforeach", "expected 'endForEach'");
        } else if (t.is("switch")) {
            next();
            s->kind = StmtKind::Switch;
            // A case body ends at the next "case" because endsBlock() lists that word. A switch
            // without any case is accepted.
            while (accept("case")) {
                SwitchCase c;
                c.cond = expression();
                expect(":", "expected ':' after the case condition");
                c.body = block();
                s->cases.push_back(std::move(c));
            }
            if (accept("otherwise")) {
                expect(":", "expected ':' after 'otherwise'");
                s->hasElse = true;
                s->elseBody = block();
            }
            expect("endswitch", "expected 'case', 'otherwise' or 'endSwitch'");
        } else if (t.is("scan")) {
            next();
            s->kind = StmtKind::Scan;
            s->value = expression();
            // Here "for" introduces a row condition, not a loop. The cursor expression stops in
            // front of it because a reserved word cannot continue an expression; without the
            // clause, cond stays null.
            if (accept("for")) s->cond = expression();
            expect(":", "expected ':' after the table cursor of 'scan'");
            s->body = block();
            expect("endscan", "expected 'endScan'");
        } else if (t.is("try")) {
            next();
            s->kind = StmtKind::Try;
            s->body = block();
            expect("onfail", "expected 'onFail'");
            s->elseBody = block();
            expect("endtry", "expected 'endTry'");
        } else if (t.is("return")) {
            const Token& r = next();
            s->kind = StmtKind::Return;
            // Without the line test, a bare "return" would swallow the statement on the next line
            // as its value. The endsBlock() test covers a closer on the same line, as in "if done
            // then return endIf".
            if (sameLine(r, at()) && !endsBlock(at())) s->value = expression();
        } else if (t.is("quitloop")) {
            next();
            s->kind = StmtKind::QuitLoop;
        } else if (t.is("loop")) {
            next();
            s->kind = StmtKind::Loop;
        } else if (t.is("var")) {
            s->kind = StmtKind::Vars;
            varBlock(s->vars);
        } else if (t.is("const")) {
            s->kind = StmtKind::Consts;
            constBlock(s->consts);
        } else {
            // A string may open a statement because a quoted name can be the target of a member,
            // as in "my box".show(). On its own, or directly before "=", it is rejected further
            // down.
            if ((t.kind != TokenKind::Name || reservedWords().count(t.key)) && t.kind != TokenKind::String)
                fail("expected a statement");
            // Parsed with postfix() rather than expression(), which would take the "=" as a
            // comparison. So "x = y = 1" assigns to x the result of comparing y with 1.
            ExprPtr e = postfix();
            if (accept("=")) {
                if (e->kind != ExprKind::Name && e->kind != ExprKind::Index && e->kind != ExprKind::Field)
                    throw LoadError(e->pos, "expected a variable, an item or a field before '='");
                s->kind = StmtKind::Assign;
                s->target = std::move(e);
                s->value = expression();
                const Expr& v = *s->value;
                // Marks "s = s + x", where the left operand is the target itself and the right one
                // contains no call. Operators group to the left, so "s = s + a + b" is (s + a) + b
                // and does not qualify, while "s = s + (a + b)" does. "s = s + f()" is excluded,
                // since f could itself touch s.
                s->appendForm = s->target->kind == ExprKind::Name && v.kind == ExprKind::Binary &&
                                v.binaryOp == Op::Add && v.args[0]->kind == ExprKind::Name &&
                                v.args[0]->name == s->target->name && !callsAnything(*v.args[1]);
            } else {
                // disableDefault, doDefault and enableDefault stand alone, without parentheses.
                if (e->kind == ExprKind::Name &&
                    (e->name == "disabledefault" || e->name == "dodefault" || e->name == "enabledefault"))
                    e->kind = ExprKind::Call;
                if (e->kind != ExprKind::Call && e->kind != ExprKind::MethodCall)
                    fail("expected '=' or a call");
                s->kind = StmtKind::Call;
                s->value = std::move(e);
            }
        }
        return s;
    }

    // name holds the key used for matching, while value keeps the spelling from the source.
    ExprPtr nameExpr(const char* what)
    {
        auto e = std::make_unique<Expr>();
        e->pos = at().pos;
        e->kind = ExprKind::Name;
        const Token& n = name(what);
        e->name = n.key;
        e->value = Value::string(n.text);
        return e;
    }

    // ---- expressions
    ExprPtr make(ExprKind kind, SourcePos pos)
    {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->pos = std::move(pos);
        return e;
    }

    // Every binary level builds its nodes here, left operand first in args. In "a + b + c" the
    // left side grows by one level per operator although the parser only loops, so nesting_ would
    // never notice; the height check keeps later recursive walks of the tree bounded. The height
    // must be read before the operands are moved into args.
    ExprPtr binary(std::string op, ExprPtr left, ExprPtr right, SourcePos pos)
    {
        auto e = make(ExprKind::Binary, std::move(pos));
        e->binaryOp = opFromText(op);
        e->op = std::move(op);
        e->height = std::max(left->height, right->height) + 1;
        if (e->height > kMaxNesting)
            throw LoadError(e->pos, "expression nested more than " + std::to_string(kMaxNesting) + " levels deep");
        e->args.push_back(std::move(left));
        e->args.push_back(std::move(right));
        return e;
    }

    // Entry point for every full expression, including those in parentheses, indexes and
    // arguments, so each of these costs one nesting level. The levels below it run from loosest to
    // tightest binding.
    ExprPtr expression()
    {
        Nest nest(*this);
        return orExpr();
    }

    ExprPtr orExpr()
    {
        ExprPtr left = andExpr();
        while (at().is("or")) {
            SourcePos pos = next().pos;
            left = binary("or", std::move(left), andExpr(), pos);
        }
        return left;
    }

    ExprPtr andExpr()
    {
        ExprPtr left = notExpr();
        while (at().is("and")) {
            SourcePos pos = next().pos;
            left = binary("and", std::move(left), notExpr(), pos);
        }
        return left;
    }

    ExprPtr unaryOf(const char* op, SourcePos pos, ExprPtr operand)
    {
        auto e = make(ExprKind::Unary, std::move(pos));
        e->op = op;
        e->height = operand->height + 1;
        if (e->height > kMaxNesting)
            throw LoadError(e->pos, "expression nested more than " + std::to_string(kMaxNesting) + " levels deep");
        e->target = std::move(operand);
        return e;
    }

    // Binds looser than a comparison: "not a = b" means not (a = b). For the same reason "a = not
    // b" is an error, because the right side of a comparison starts at additive(), which has no
    // place for "not".
    ExprPtr notExpr()
    {
        if (at().is("not")) {
            Nest nest(*this);
            SourcePos pos = next().pos;
            return unaryOf("not", pos, notExpr());
        }
        return comparison();
    }

    ExprPtr comparison()
    {
        static const char* const ops[] = {"=", "<>", "<", ">", "<=", ">="};
        ExprPtr left = additive();
        // Comparisons chain to the left, so "1 < 2 < 3" compares the result of 1 < 2 with 3. The
        // whole key is compared, so "<" does not match a "<=" token.
        for (;;) {
            const char* op = nullptr;
            for (const char* o : ops)
                if (at().kind == TokenKind::Symbol && at().key == o) op = o;
            if (!op) return left;
            SourcePos pos = next().pos;
            left = binary(op, std::move(left), additive(), pos);
        }
    }

    ExprPtr additive()
    {
        ExprPtr left = multiplicative();
        while (at().is("+") || at().is("-")) {
            const Token& op = next();
            left = binary(op.key, std::move(left), multiplicative(), op.pos);
        }
        return left;
    }

    ExprPtr multiplicative()
    {
        ExprPtr left = unary();
        while (at().is("*") || at().is("/")) {
            const Token& op = next();
            left = binary(op.key, std::move(left), unary(), op.pos);
        }
        return left;
    }

    // A sign binds tighter than "*" but looser than a member or index: "-a * b" is (-a) * b and
    // "-x.y" negates x.y. Unary plus leaves no node behind, and "-5" stays a negation applied to
    // the literal 5.
    ExprPtr unary()
    {
        if (at().is("-") || at().is("+")) {
            Nest nest(*this);
            const Token& op = next();
            ExprPtr operand = unary();
            if (op.key == "+") return operand;
            return unaryOf("-", op.pos, std::move(operand));
        }
        return postfix();
    }

    std::vector<ExprPtr> arguments()
    {
        std::vector<ExprPtr> args;
        expect("(");
        if (accept(")")) return args;
        for (;;) {
            args.push_back(expression());
            if (accept(")")) return args;
            expect(",", "expected ',' or ')' in the arguments");
        }
    }

    // Raises a node's height to stand above one child. Call it for each child while the child's
    // pointer still owns its node, so before any std::move of it.
    void grow(Expr& e, const Expr& child)
    {
        e.height = std::max(e.height, child.height + 1);
        if (e.height > kMaxNesting)
            throw LoadError(e.pos, "expression nested more than " + std::to_string(kMaxNesting) + " levels deep");
    }

    // Each round wraps what was parsed so far as the target of a new node, so "a.b[1].c()" becomes
    // a call of c on an index into the field b of a. Line ends play no part here.
    ExprPtr postfix()
    {
        ExprPtr e = primary();
        for (;;) {
            if (at().is(".")) {
                SourcePos pos = next().pos;
                ExprPtr member;
                if (at().kind == TokenKind::String) {
                    member = make(ExprKind::Field, pos);
                    member->name = next().text;
                } else if (at().kind == TokenKind::Name) {
                    // Takes any name, reserved words included, since after a dot there is nothing
                    // to confuse them with. Methods are stored by key, fields with the spelling as
                    // written.
                    const Token& n = next();
                    if (at().is("(")) {
                        member = make(ExprKind::MethodCall, n.pos);
                        member->name = n.key;
                        member->args = arguments();
                        for (auto& a : member->args) grow(*member, *a);
                    } else {
                        member = make(ExprKind::Field, n.pos);
                        member->name = n.text;
                    }
                } else {
                    fail("expected a method or field name after '.'");
                }
                grow(*member, *e);
                member->target = std::move(e);
                e = std::move(member);
            } else if (at().is("[")) {
                SourcePos pos = next().pos;
                auto index = make(ExprKind::Index, pos);
                index->args.push_back(expression());
                expect("]", "expected ']' after the index");
                grow(*index, *index->args[0]);
                grow(*index, *e);
                index->target = std::move(e);
                e = std::move(index);
            } else {
                return e;
            }
        }
    }

    ExprPtr primary()
    {
        const Token& t = at();
        switch (t.kind) {
        case TokenKind::Integer: {
            auto e = make(ExprKind::Literal, t.pos);
            e->value = Value::longInt(static_cast<int32_t>(t.integer));
            next();
            return e;
        }
        case TokenKind::Number: {
            auto e = make(ExprKind::Literal, t.pos);
            e->value = Value::number(t.number);
            next();
            return e;
        }
        case TokenKind::String: {
            auto e = make(ExprKind::Literal, t.pos);
            e->value = Value::string(t.text);
            next();
            return e;
        }
        case TokenKind::Name: {
            if (t.is("true") || t.is("yes") || t.is("false") || t.is("no")) {
                auto e = make(ExprKind::Literal, t.pos);
                e->value = Value::logical(t.is("true") || t.is("yes"));
                next();
                return e;
            }
            if (t.is("iif")) {
                auto e = make(ExprKind::Iif, t.pos);
                next();
                e->args = arguments();
                // The count is checked here because arguments() accepts any number, including
                // none.
                if (e->args.size() != 3)
                    throw LoadError(e->pos, "expected iif(condition, value, value), found " +
                                                std::to_string(e->args.size()) +
                                                (e->args.size() == 1 ? " argument" : " arguments"));
                for (auto& a : e->args) grow(*e, *a);
                return e;
            }
            if (reservedWords().count(t.key)) fail("expected a value");
            // A name directly before "(" is a plain call; otherwise it is a variable or object
            // reference. Literal words, iif and the reserved words have been dealt with above, so
            // none of them can become a call name.
            if (at(1).is("(")) {
                auto e = make(ExprKind::Call, t.pos);
                e->name = next().key;
                e->args = arguments();
                for (auto& a : e->args) grow(*e, *a);
                return e;
            }
            return nameExpr("a name");
        }
        case TokenKind::Symbol:
            if (t.is("(")) {
                next();
                // Parentheses leave no node of their own, so "(s)" yields the same tree as "s".
                // Their depth is counted only by the nesting level that expression() takes.
                ExprPtr e = expression();
                expect(")", "expected ')'");
                return e;
            }
            break;
        case TokenKind::End: break;
        }
        fail("expected a value");
    }

    const std::vector<Token>& t_;
    size_t i_ = 0;
    int nesting_ = 0;
    std::string object_;
    Unit& unit_;
};

}  // namespace

// Appends to the Unit, so several blocks can build up one. If a LoadError is thrown, the
// declarations read before it stay in the Unit; parseSource() discards its own in that case.
void parseTokens(const std::vector<Token>& tokens, const std::string& object, Unit& unit)
{
    Parser(tokens, object, unit).topLevel();
}

Unit parseSource(const SourceFile& source)
{
    Unit unit;
    unit.path = source.path;
    static const std::set<std::string> blockNames = {"uses", "type", "const", "var", "proc"};
    for (const auto& block : source.blocks) {
        // Only methods added by this block may satisfy the check below; one of the same name from
        // an earlier block does not count.
        size_t methodsBefore = unit.methods.size();
        std::vector<Token> tokens = tokenize(source.path, block.text, block.firstLine);
        if (!source.markerFormat) tokens.back().text = "the end of the file";  // a plain file is one block
        parseTokens(tokens, block.object, unit);
        // A plain file has no named blocks to check, and blocks named after a declaration kind
        // need not define a method of that name.
        if (!source.markerFormat || blockNames.count(asciiLower(block.name))) continue;
        bool defined = false;
        for (size_t i = methodsBefore; i < unit.methods.size(); ++i)
            if (unit.methods[i].key == asciiLower(block.name)) defined = true;
        if (!defined)
            throw LoadError({source.path, block.firstLine - 1, 1},
                            "expected the block " + block.name + " to define the method " + block.name);
    }
    return unit;
}

}  // namespace pellam::script
