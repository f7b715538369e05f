// Conversion of host-supplied arguments (command-line texts or JSON values) into the Values an
// export's parameters need, and of results and out-parameters back into text and JSON.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "apps/export_table.h"
#include "apps/json.h"
#include "apps/value.h"

namespace pellam::host {

// Each returns false and sets error to one line naming the export, the argument and the problem.
bool argumentsFromTexts(const ExportEntry& e, std::span<const std::string> texts, std::vector<Value>& args,
                        std::string& error);
bool argumentsFromJson(const ExportEntry& e, std::span<const JsonValue> values, std::vector<Value>& args,
                       std::string& error);

// The plain form of a value: integers in decimal, texts as they are, nothing as an empty text.
std::string plainText(const Value& v);

void appendJsonValue(std::string& out, const Value& v);

// {"result": R, "out": [V1, ...]}: the result and the final value of every pointer parameter.
std::string resultObject(const ExportEntry& e, const Value& result, const std::vector<Value>& args);

// {"error": "message"}
std::string errorObject(const std::string& message);

}  // namespace pellam::host
