// Installing forms in the interpreter and running a form file.
#include "forms/forms.h"

#include <strings.h>

#include <new>

#include "forms/form_builtins.h"
#include "forms/form_instance.h"
#include "forms/form_names.h"
#include "forms/form_registry.h"
#include "script/dispatch_boundary.h"
#include "script/script_object.h"

namespace pellam::forms {

// Connects forms to the script interpreter and runs a single form file as a program. Installation
// happens once, guarded by a static flag, and running a file triggers it before the interpreter is
// made. A run loads, opens, waits for and closes the form, and turns the failures it catches into
// a message and an exit status.
void installForms()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    registerFormBuiltins();
    script::setFormFactory(newFormVariable);
}

bool isFormFileName(const std::string& path)
{
    // The length test keeps the pointer inside the string and also rejects a bare ".fsl" with no
    // name before it.
    return path.size() > 4 && (strcasecmp(path.c_str() + path.size() - 4, ".fsl") == 0 ||
                               strcasecmp(path.c_str() + path.size() - 4, ".fdl") == 0);
}

int runFormFile(const std::string& path, std::ostream& out, std::ostream& err)
{
    installForms();
    script::Interpreter interp(out);
    std::string file = path;
    // Needs a path of at least four characters, which holds for any name that isFormFileName
    // accepts.
    if (strcasecmp(file.c_str() + file.size() - 4, ".fdl") == 0) file = file.substr(0, file.size() - 4) + ".fsl";
    int status = 0;
    try {
        FormDefinition def = loadFormDefinition(interp, file);
        auto form = std::make_shared<FormInstance>(interp, std::move(def), file);
        form->open();
        form->wait();
        // The close events still run, but they cannot keep the form open, since the run is over.
        form->close(true, false);
    } catch (const script::LoadError& e) {
        err << e.what() << "\n";
        status = 2;
    } catch (const script::RuntimeError& e) {
        err << e.what() << "\n";
        for (const auto& line : e.chain) err << "  " << line << "\n";
        status = 1;
    } catch (const script::ValueError& e) {
        err << file << ": " << e.what() << "\n";
        status = 1;
    } catch (const std::bad_alloc&) {
        err << file << ": out of memory\n";
        status = 1;
    }
    script::discardPendingDispatchError();
    // Forms hold a reference to the interpreter, a local of this function, so those still open
    // must be destroyed before it returns.
    closeAllForms();
    return status;
}

}  // namespace pellam::forms
