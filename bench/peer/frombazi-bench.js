// The peer of the reverse lookup: the npm package lunar-javascript (an independent
// calendar library) finding the Gregorian moments of four pillars with
// Solar.fromBaZi(year, month, day, hour, 2, 1900), which searches from 1900 to the
// current year. Run by hand:
//   cd /tmp && npm install lunar-javascript && NODE_PATH=/tmp/node_modules \
//     node <repo>/bench/peer/frombazi-bench.js [births] [seconds]
// The pillars are the library's own EightChar of random births (default 1,000,
// Gregorian 1900..2050, any hour and minute, mulberry32 with a fixed seed), used in
// turn. After a one-second warm-up, lookups run until at least the given time
// (default 3 s) has passed. Prints one JSON line.
const {Solar} = require('lunar-javascript');

const COUNT = Number(process.argv[2]) || 1000;
const SECONDS = Number(process.argv[3]) || 3;
const SEED = 0x62617a69;

const {makeBelow, randomDay} = require('../../tests/fixtures/seeded-random');
const below = makeBelow(SEED);
const charts = [];
for (let i = 0; i < COUNT; i++) {
  const date = randomDay(below, [1900, 1, 1], [2050, 12, 31]);
  const ec = Solar.fromYmdHms(date.getUTCFullYear(), date.getUTCMonth() + 1, date.getUTCDate(),
                              below(24), below(60), 0).getLunar().getEightChar();
  charts.push([ec.getYear(), ec.getMonth(), ec.getDay(), ec.getTime()]);
}

let found = 0;
let next = 0;
function runFor(ns) {
  const start = process.hrtime.bigint();
  const until = start + BigInt(Math.round(ns));
  let lookups = 0;
  let now = start;
  while (now < until) {
    for (let k = 0; k < 4; k++) {
      const c = charts[next];
      found += Solar.fromBaZi(c[0], c[1], c[2], c[3], 2, 1900).length;
      next = (next + 1) % charts.length;
    }
    lookups += 4;
    now = process.hrtime.bigint();
  }
  return {lookups, elapsed: Number(now - start)};
}

runFor(1e9);
next = 0;
found = 0;
const {lookups, elapsed} = runFor(SECONDS * 1e9);
console.log(JSON.stringify({
  peer: 'lunar-javascript Solar.fromBaZi 1900..now',
  lookups,
  ns_per_lookup: Math.round(elapsed / lookups),
  moments_per_lookup: Number((found / lookups).toFixed(2)),
}));
