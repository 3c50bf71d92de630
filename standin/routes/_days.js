'use strict';
// Calendar days (not a route module): the one rule by which the stand-in keeps a day and turns an instant into
// one, so that a day reads the same on every screen and in every file, in any zone.
//
//   - A day-valued field (a due day, a start or end day, a valid-until day, a day off) is kept and served as its
//     calendar day, "yyyy-MM-dd", as the client writes it; never as an instant, which a client reads in its own
//     zone and shows on the day before west of UTC (midnight UTC is 19:00 the evening before in New York).
//   - An instant (when something was made, sent or logged) is kept in UTC. Where the service itself writes the
//     day of one (a document's date), it takes the day on the account's clock: its time zone, UTC without one.
//   - A period a client sends is two instants, its local midnight and the end of its last local day, in UTC.
//     The days it holds are as many as it is long in whole days, from the day whose midnight lies nearest its
//     start: at UTC-5 the week Monday to Sunday (05:00 Monday to 04:59 the next Monday, UTC) is Monday to
//     Sunday, not eight UTC days. Days are named by their UTC midnights, so their weekday and their
//     "yyyy-MM-dd" are those of the client's own days in any zone from UTC-11 to UTC+12.
const DAY = 24 * 60 * 60 * 1000;
const DAY_TEXT = /^\d{4}-\d{2}-\d{2}$/;

// Midnight UTC of the day `ms` falls in.
const utcMidnight = (ms) => Math.floor(ms / DAY) * DAY;

// "yyyy-MM-dd" of the UTC day `ms` falls in.
const dayText = (ms) => new Date(ms).toISOString().slice(0, 10);

// Monday 00:00 UTC of the week `ms` falls in.
function weekStart(ms) {
    const start = utcMidnight(ms);
    return start - ((new Date(start).getUTCDay() + 6) % 7) * DAY;
}

// The UTC day of a stored day ("yyyy-MM-dd") or instant, as the milliseconds of its midnight; null without one.
function dayOf(value) {
    if (value === null || value === undefined || value === '') return null;
    const text = String(value);
    const ms = Date.parse(DAY_TEXT.test(text) ? `${text}T00:00:00Z` : text);
    return Number.isNaN(ms) ? null : utcMidnight(ms);
}

// The day n days after the UTC day of `ms` (seeds: "due in three days"); null for a null n.
const dayAfter = (ms, n) => (n === null || n === undefined ? null : dayText(utcMidnight(ms) + n * DAY));

// A day as a client sent it: "yyyy-MM-dd" of a real day, else undefined (null and undefined stay null).
function sentDay(value) {
    if (value === null || value === undefined) return null;
    if (typeof value !== 'string' || !DAY_TEXT.test(value)) return undefined;
    const ms = Date.parse(`${value}T00:00:00Z`);
    return Number.isNaN(ms) || dayText(ms) !== value ? undefined : value;
}

const zoneFormats = new Map();
// The formatter of days on the clock of `zone`; UTC's for none or an unknown zone.
function zoneFormat(zone) {
    const key = zone || 'UTC';
    if (!zoneFormats.has(key)) {
        let format;
        try {
            format = new Intl.DateTimeFormat('en-CA', { timeZone: key, year: 'numeric', month: '2-digit', day: '2-digit' });
        } catch (error) {
            format = zoneFormat('UTC');
        }
        zoneFormats.set(key, format);
    }
    return zoneFormats.get(key);
}

// The calendar day of a stored value, "yyyy-MM-dd": a day as it is; an instant's day on the clock of `zone` (an
// IANA id, the account's; UTC without one); null for nothing or a text that is neither.
function dayOn(value, zone) {
    if (value === null || value === undefined || value === '') return null;
    const text = String(value);
    if (DAY_TEXT.test(text)) return text;
    const ms = Date.parse(text);
    if (Number.isNaN(ms)) return null;
    const parts = Object.fromEntries(zoneFormat(zone).formatToParts(new Date(ms)).map((p) => [p.type, p.value]));
    return `${parts.year}-${parts.month}-${parts.day}`;
}

// The days of the period [from, to) (instants in ms), as the UTC midnights that name them (see above).
function periodDays(from, to) {
    if (!Number.isFinite(from) || !Number.isFinite(to) || to <= from) return [];
    const first = Math.round(from / DAY) * DAY;
    const count = Math.round((to - from) / DAY);
    return Array.from({ length: count }, (_, i) => first + i * DAY);
}

module.exports = { DAY, DAY_TEXT, utcMidnight, dayText, weekStart, dayOf, dayAfter, sentDay, dayOn, periodDays };
