// The peer of the chart engine: the npm package lunar-javascript (an independent
// calendar library) computing, for random births, the four pillars and the luck
// pillars, so that the README can give our cost per chart as a ratio. Run by hand:
//   cd /tmp && npm install lunar-javascript && NODE_PATH=/tmp/node_modules \
//     node <repo>/bench/peer/eightchar-bench.js [births] [seconds]
// Per chart: Solar.fromYmdHms(...).getLunar().getEightChar() with setSect(1) (the
// 23 o'clock hour belongs to the next day), its four pillars, getYun(gender, 2) (the
// minute-based luck start) and getDaYun() with every luck pillar's stem-branch pair
// and start year. The births (default 10,000, Gregorian 1900..2050, any hour and
// minute, either sex, mulberry32 with a fixed seed) are used in turn, so the
// library's one-year cache rarely helps, as with real random births. After a
// one-second warm-up, charts run until at least the given time (default 3 s) has
// passed. Prints one JSON line.
const {Solar} = require('lunar-javascript');

const COUNT = Number(process.argv[2]) || 10000;
const SECONDS = Number(process.argv[3]) || 3;
const SEED = 0x62617a69;

const {makeBelow, randomDay} = require('../../tests/fixtures/seeded-random');
const below = makeBelow(SEED);
const births = [];
for (let i = 0; i < COUNT; i++) {
  const date = randomDay(below, [1900, 1, 1], [2050, 12, 31]);
  births.push({
    y: date.getUTCFullYear(), m: date.getUTCMonth() + 1, d: date.getUTCDate(),
    h: below(24), mi: below(60), gender: below(2),
  });
}

let sink = 0;
function chart(b) {
  const ec = Solar.fromYmdHms(b.y, b.m, b.d, b.h, b.mi, 0).getLunar().getEightChar();
  ec.setSect(1);
  let s = ec.getYear() + ec.getMonth() + ec.getDay() + ec.getTime();
  for (const dy of ec.getYun(b.gender, 2).getDaYun()) s += dy.getGanZhi() + dy.getStartYear();
  sink += s.length;
}
// Runs charts over the births in turn until `ns` nanoseconds have passed; returns
// the number of charts and the time they took.
let next = 0;
function runFor(ns) {
  const start = process.hrtime.bigint();
  const until = start + BigInt(Math.round(ns));
  let charts = 0;
  let now = start;
  while (now < until) {
    for (let k = 0; k < 16; k++) {
      chart(births[next]);
      next = (next + 1) % births.length;
    }
    charts += 16;
    now = process.hrtime.bigint();
  }
  return {charts, elapsed: Number(now - start)};
}

runFor(1e9);
next = 0;
const {charts, elapsed} = runFor(SECONDS * 1e9);
const ns = elapsed / charts;
if (sink === 0) throw new Error('nothing computed');
console.log(JSON.stringify({peer: 'lunar-javascript EightChar+DaYun', charts, ns_per_chart: Math.round(ns)}));
