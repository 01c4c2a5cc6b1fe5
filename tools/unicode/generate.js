// Writes src/base/unicode_data.inc, which is committed so that the build needs no npm. To make it anew:
//   cd tools/unicode && npm install --no-package-lock && npm run generate
import {readFileSync} from 'node:fs';

const UNITS = 0x10000;
const [WHITE, PUNCT, DIGIT, ALPHA, UNASSIGNED] = [0, 1, 2, 3, 4];

const load = async (path) => (await import(`@unicode/unicode-6.1.0/${path}.mjs`)).default;
const unitsOf = async (property) => (await load(`${property}/code-points`)).filter((unit) => unit < UNITS);
const index = await load('index');

async function tableOf(valuesByProperty, otherwise) {
  const table = new Array(UNITS).fill(otherwise);
  for (const [property, value] of valuesByProperty) {
    for (const unit of await unitsOf(property)) table[unit] = value;
  }
  return table;
}

const categories = (value, ...names) => names.map((name) => [`General_Category/${name}`, value]);

// A gap in a block takes the block's prevailing class, so that a letter or sign added later still behaves as one.
async function classes() {
  const table = await tableOf([
    ...categories(WHITE, 'Control', 'Separator'),
    ...categories(PUNCT, 'Punctuation', 'Symbol'),
    ...categories(DIGIT, 'Number'),
    ...categories(ALPHA, 'Letter', 'Mark', 'Format', 'Private_Use'),
  ], UNASSIGNED);
  const noncharacters = new Set(await unitsOf('Binary_Property/Noncharacter_Code_Point'));
  for (const block of index.Block) {
    const units = await unitsOf(`Block/${block}`);
    const count = (symbClass) => units.filter((unit) => table[unit] === symbClass).length;
    if (count(UNASSIGNED) === units.length) continue;
    const prevailing = count(ALPHA) >= count(PUNCT) + count(DIGIT) ? ALPHA : PUNCT;
    for (const unit of units) {
      if (table[unit] === UNASSIGNED && !noncharacters.has(unit)) table[unit] = prevailing;
    }
  }
  return table;
}

function scripts() {
  const fixed = ['Unknown', 'Common', 'Latin', 'Greek', 'Cyrillic', 'Armenian', 'Hebrew', 'Arabic'];
  const names = [...fixed, ...index.Script.filter((name) => !fixed.includes(name))];
  return tableOf(names.map((name, number) => [`Script/${name}`, number]).slice(1), 0);
}

function freeCharacters() {
  const table = new Array(UNITS).fill(0);
  const text = readFileSync(new URL('free_characters.txt', import.meta.url), 'utf8').replace(/#.*/g, '');
  for (const range of text.trim().split(/\s+/)) {
    const [first, last = first] = range.split('-').map((digits) => parseInt(digits, 16));
    table.fill(1, first, last + 1);
  }
  return table;
}

const enclosingCharacters = () =>
  tableOf(categories(1, 'Open_Punctuation', 'Close_Punctuation', 'Initial_Punctuation', 'Final_Punctuation'), 0);

async function cases() {
  const lower = new Map(await load('Simple_Case_Mapping/Lowercase/code-points'));
  const upper = new Map(await load('Simple_Case_Mapping/Uppercase/code-points'));
  upper.set(0x0390, 0x03AA).set(0x03B0, 0x03AB);  // Greek capitals keep the dialytika and lose the accent
  const turkicLower = new Map([[0x0049, 0x0131]]);
  const turkicUpper = new Map([[0x0069, 0x0130]]);

  const records = [];
  const indexes = Array.from({length: UNITS}, (_, unit) => {
    const delta = (mapping) => hex(((mapping.get(unit) ?? unit) - unit) & 0xFFFF);
    const record = `{{${delta(lower)}, ${delta(turkicLower)}}, {${delta(upper)}, ${delta(turkicUpper)}}}`;
    if (!records.includes(record)) records.push(record);
    return records.indexOf(record);
  });
  return {records, indexes};
}

const hex = (value) => value === 0 ? '0' : '0x' + value.toString(16).toUpperCase().padStart(4, '0');

function printArray(declaration, items) {
  const lines = [' '];
  for (const item of items) {
    if (lines.at(-1).length + item.length + 2 > 120) lines.push(' ');
    lines[lines.length - 1] += ` ${item},`;
  }
  console.log(`\nconstexpr ${declaration}[] = {\n${lines.join('\n')}\n};`);
}

function printRuns(name, table) {
  const runs = table.flatMap((value, unit) => value === table[unit - 1] ? [] : [`{${hex(unit)}, ${value}}`]);
  printArray(`Run ${name}`, runs);
}

console.log('// Made by tools/unicode/generate.js from the Unicode 6.1 character database. Do not edit.');
const {records, indexes} = await cases();
printRuns('kClassRuns', await classes());
printRuns('kScriptRuns', await scripts());
printRuns('kFreeRuns', freeCharacters());
printRuns('kEnclosingRuns', await enclosingCharacters());
printRuns('kCaseIndexRuns', indexes);
printArray('CaseRecord kDistinctCaseRecords', records);
