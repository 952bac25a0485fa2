// Shrinks a script for the page, which the browser must read before the first frame: comments and
// spaces go, local names are shortened, and anything beyond ASCII is written as an escape. Names
// at the top level stay, and so does every property. Parsed with acorn (Debian's, which Emscripten
// uses too; found through NODE_PATH) and renamed and printed with the terser that Emscripten ships.
//
// Usage: node minifyjs.js TERSER INPUT OUTPUT
"use strict";

const fs = require("fs");
const acorn = require("acorn");

const [terserPath, input, output] = process.argv.slice(2);
const terser = require(terserPath);

const tree = terser.AST_Node.from_mozilla_ast(acorn.parse(fs.readFileSync(input, "utf8"), {
    ecmaVersion: "latest",
    sourceType: "script",
}));
tree.figure_out_scope();
tree.compute_char_frequency(); // the short names, most frequent letters first
tree.mangle_names();
fs.writeFileSync(output, tree.print_to_string({ beautify: false, ascii_only: true }) + "\n");
