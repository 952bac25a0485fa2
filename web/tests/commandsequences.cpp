// Writes the command sequences every edition's tests share as JSON, for the page's tests.
#include <cstdio>
#include <string>
#include <string_view>

#include "commandsequences.h"

namespace {

// The table's texts are plain ASCII without quotes or backslashes.
void appendQuoted(std::string& json, std::string_view text)
{
    json += '"';
    json += text;
    json += '"';
}

} // namespace

int main()
{
    std::string json = "[";
    for (const CommandSequence& sequence : commandSequences()) {
        if (json.size() > 1)
            json += ",\n";
        json += "{\"name\":";
        appendQuoted(json, sequence.name);
        json += ",\"steps\":[";
        for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
            if (i > 0)
                json += ',';
            appendQuoted(json, sequence.steps[i]);
        }
        json += "],\"enabled\":";
        appendQuoted(json, sequence.enabled);
        json += ",\"running\":";
        json += sequence.running ? "true" : "false";
        json += ",\"frame\":";
        json += std::to_string(sequence.frame);
        json += ",\"framesShown\":";
        json += std::to_string(sequence.framesShown);
        json += ",\"errorsShown\":";
        json += std::to_string(sequence.errorsShown);
        json += '}';
    }
    json += "]\n";
    std::fputs(json.c_str(), stdout);
    return 0;
}
