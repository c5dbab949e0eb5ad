// The browser test: the program on its web display, driven by Debian's Chromium through
// playwright-core, as a user would: the File menu by its accessible name, opened with the
// keyboard, About... chosen, the About box read and closed; a company made and a customer
// dialog worked by role and name, with pasted text and the record pickers' mouse buttons;
// then the server's refusals.
//
//   node through_the_page.mjs PROGRAM OUTPUT_DIR
// Needs playwright-core in a node_modules folder named by NODE_PATH and `chromium` on
// PATH; exits 77 (skipped) when either is missing, 0 when every check held, 1 otherwise.
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const [program, outputDir] = process.argv.slice(2);
const SKIP = 77;

// Before the program starts, a skip simply ends; after, it unwinds through the clean-up.
class Skipped extends Error {}
function skipNow(why) {
  console.log(`skipped: ${why}`);
  process.exit(SKIP);
}
function skip(why) {
  console.log(`skipped: ${why}`);
  throw new Skipped(why);
}

let chromiumPath = '';
try {
  chromiumPath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
} catch { /* none */ }
if (!chromiumPath) skipNow('no chromium on PATH');
let playwright;
try {
  const require = createRequire(path.resolve(process.env.NODE_PATH || '.', 'noop.js'));
  playwright = require('playwright-core');
} catch {
  skipNow('playwright-core is not installed (NODE_PATH)');
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zantrel-browser-'));
fs.mkdirSync(outputDir, { recursive: true });
const child = spawn(program, ['--root', path.join(work, 'root'), '--config', path.join(work, 'config')],
  { stdio: ['ignore', 'pipe', 'inherit'] });
let browser = null;

// The program is asked to end as the session would end it, and made to if it does not.
async function cleanUp() {
  if (child.exitCode === null) {
    const ended = new Promise((resolve) => child.once('exit', () => resolve(true)));
    child.kill('SIGTERM');
    const timer = new Promise((resolve) => setTimeout(() => resolve(false), 3000));
    if (!(await Promise.race([ended, timer]))) {
      console.log('note: the program asks before it ends on SIGTERM; killed');
      child.kill('SIGKILL');
      await ended;
    }
  }
  fs.rmSync(work, { recursive: true, force: true });
}

function check(condition, what) {
  if (!condition) throw new Error(`check failed: ${what}`);
  console.log(`ok: ${what}`);
}

function address() {
  return new Promise((resolve, reject) => {
    let output = '';
    const timer = setTimeout(() => reject(new Error('the program printed no address')), 20000);
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const match = /Open Zantrel at (http:\/\/\S+)/.exec(output);
      if (match) {
        clearTimeout(timer);
        resolve(match[1]);
      } else if (/headless display/.test(output)) {
        clearTimeout(timer);
        resolve(null);
      }
    });
    child.on('exit', (code) => reject(new Error(`the program ended (${code})`)));
  });
}

// A raw request with the headers given; answers the status code (0 when the socket closed).
function status(url, headers, extra = {}) {
  return new Promise((resolve) => {
    const u = new URL(url);
    const request = http.request({ host: u.hostname, port: u.port, path: u.pathname + u.search, headers, ...extra });
    request.on('response', (response) => { response.resume(); resolve(response.statusCode); });
    request.on('upgrade', (response, socket) => { socket.destroy(); resolve(response.statusCode); });
    request.on('error', () => resolve(0));
    request.end();
  });
}

async function waitForText(locator, text) {
  for (let i = 0; i < 100; ++i) {
    if (((await locator.textContent()) || '').includes(text)) return true;
    await new Promise((r) => setTimeout(r, 50));
  }
  return false;
}

async function main() {
  const url = await address();
  if (url === null) skip('the program does not start the web display');
  const origin = new URL(url).origin;
  const token = new URL(url).searchParams.get('token');
  check(/^[0-9a-f]{32,}$/.test(token), 'the address carries a token of at least 128 bits');

  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  browser = await playwright.chromium.launch({ executablePath: chromiumPath, args });
  const context = await browser.newContext({ viewport: { width: 1024, height: 700 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(url);
  check(new URL(page.url()).search === '', 'the token leaves the address bar');

  const file = page.getByRole('menuitem', { name: 'File', exact: true });
  await file.waitFor({ state: 'attached', timeout: 15000 });
  check(await page.getByRole('menubar').count() === 1, 'the main window has a menu bar');
  await page.keyboard.press('Alt+f');
  const fileMenu = page.getByRole('menu', { name: 'File' });
  await fileMenu.waitFor({ state: 'attached', timeout: 5000 });
  check(await file.getAttribute('aria-expanded') === 'true', 'Alt+F opens the File menu');
  const about = fileMenu.getByRole('menuitem', { name: 'About...' });
  await about.waitFor({ state: 'attached', timeout: 5000 });
  await page.screenshot({ path: path.join(outputDir, 'file-menu.png') });
  await about.click();

  const box = page.getByRole('dialog', { name: 'About Zantrel' });
  await box.waitFor({ state: 'attached', timeout: 5000 });
  check(await waitForText(box, 'Version 2.00'), 'the About box shows the version');
  check(await waitForText(box, 'Small-business bookkeeping'), 'the About box says what the program is');
  const ok = box.getByRole('button', { name: 'Ok' });
  check(await ok.count() === 1, 'the About box has its Ok button');
  await page.waitForTimeout(200);
  await page.screenshot({ path: path.join(outputDir, 'about-box.png') });
  await page.keyboard.press('Enter');
  await box.waitFor({ state: 'detached', timeout: 5000 });
  check(true, 'Enter closes the About box');

  // A company's windows: the program's own controls are found by role and name, and pasted
  // text and the record pickers' right and middle buttons reach the program.
  await page.keyboard.press('Alt+f');
  await fileMenu.getByRole('menuitem', { name: 'New...' }).click();
  const company = page.getByRole('dialog', { name: 'Company' });
  await company.waitFor({ state: 'attached', timeout: 5000 });
  await page.keyboard.type('Harbor Bakery');
  await page.keyboard.press('Tab');
  await page.keyboard.type('harbor');
  await page.keyboard.press('Enter');
  const copy = page.getByRole('alertdialog');
  await copy.waitFor({ state: 'attached', timeout: 5000 });
  check(await waitForText(copy, 'Copy the basic information'), 'a new company asks about copying another one');
  await page.keyboard.press('n');
  const dates = page.getByRole('dialog', { name: 'Set up the basic general ledger dates' });
  await dates.waitFor({ state: 'attached', timeout: 5000 });
  check(await dates.getByRole('option').count() >= 10, 'the period dates are listed');
  // The list mirrors the lines in view, each with its place in the whole list.
  const topLine = async () => dates.getByRole('option').first().getAttribute('aria-posinset');
  check(await topLine() === '1', 'the first period is at the top of the list');
  await dates.getByRole('option').first().click();
  await page.mouse.wheel(0, 300);
  let top = '1';
  for (let i = 0; i < 50 && top === '1'; ++i) {
    await page.waitForTimeout(50);
    top = await topLine();
  }
  check(top !== '1', `the wheel scrolls the list of periods (line ${top} on top)`);
  await dates.getByRole('button', { name: 'Ok' }).click();
  await page.getByRole('region', { name: 'Zantrel: HARBOR' }).waitFor({ state: 'attached', timeout: 5000 });
  check(true, 'the main window carries the company\'s short name');
  await page.keyboard.press('Alt+m');
  await page.getByRole('menu', { name: 'Maintain' }).getByRole('menuitem', { name: 'Customers...' }).click();
  const customers = page.getByRole('dialog', { name: 'Customer Entry' });
  await customers.waitFor({ state: 'attached', timeout: 5000 });
  const id = customers.getByRole('textbox', { name: 'Customer ID' });
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', 'C100');
    document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
  });
  check(await waitForText(id, 'C100'), 'pasted text reaches the focused field');
  const account = customers.getByRole('textbox', { name: 'Usual Sales Account' });
  await account.click({ button: 'right' });
  const accounts = page.getByRole('listbox', { name: 'Select Account' });
  await accounts.waitFor({ state: 'attached', timeout: 5000 });
  check(true, 'the right button on an account field opens the account list');
  await page.keyboard.press('Escape');
  await account.click({ button: 'middle' });
  const chart = page.getByRole('dialog', { name: 'Chart of Accounts Maintenance' });
  await chart.waitFor({ state: 'attached', timeout: 5000 });
  check(true, 'the middle button on an account field opens the chart of accounts');
  await page.keyboard.press('Escape');
  await chart.waitFor({ state: 'detached', timeout: 5000 });
  await page.keyboard.press('Escape');
  const leave = page.getByRole('alertdialog');
  if (await leave.count() > 0) await page.keyboard.press('n');  // the typed ID is not kept
  await customers.waitFor({ state: 'detached', timeout: 5000 });
  check(true, 'Escape closes the chart and the customer dialogs');

  // A second tab, on a high-density screen, is told the program is in use, and may take
  // it over; it then gets the desktop drawn at its device-pixel ratio.
  const sharpContext = await browser.newContext({ viewport: { width: 1024, height: 700 }, deviceScaleFactor: 2 });
  const second = await sharpContext.newPage();
  second.on('pageerror', (e) => errors.push(e.message));
  await second.goto(url);
  const notice = second.locator('#notice-text');
  check(await waitForText(notice, 'in use in another tab'), 'a second tab is told the program is in use');
  await second.getByRole('button', { name: 'Use it here' }).click();
  check(await waitForText(page.locator('#notice-text'), 'taken over'), 'the first tab shows it was taken over');
  await second.getByRole('menuitem', { name: 'File', exact: true }).waitFor({ state: 'attached', timeout: 5000 });
  check(true, 'the second tab drives the program');
  let canvasSize = [];
  for (let i = 0; i < 100; ++i) {
    canvasSize = await second.evaluate(() => {
      const c = document.getElementById('screen');
      return [c.width, c.height, c.getBoundingClientRect().width, c.getBoundingClientRect().height];
    });
    if (canvasSize[0] === 2048) break;
    await second.waitForTimeout(50);
  }
  check(canvasSize[0] === 2048 && canvasSize[1] === 1400 && canvasSize[2] === 1024 && canvasSize[3] === 700,
    `the desktop is drawn at the device-pixel ratio (${canvasSize.join(' x ')})`);
  await second.waitForTimeout(200);
  await second.screenshot({ path: path.join(outputDir, 'high-density.png') });

  // The refusals, each from outside the page.
  const host = new URL(url).host;
  const cookie = `zantrel_${new URL(url).port}=${token}`;
  check(await status(`${origin}/`, { Host: host }) === 403, 'no token: 403');
  check(await status(`${origin}/?token=${'0'.repeat(token.length)}`, { Host: host }) === 403, 'a wrong token: 403');
  check(await status(url, { Host: `attacker.example:${new URL(url).port}` }) === 403, 'a foreign Host: 403');
  check(await status(`${origin}/etc/passwd`, { Host: host, Cookie: cookie }) === 404, 'a path outside the assets: 404');
  check(await status(`${origin}/`, { Host: host, Cookie: cookie }, { method: 'POST' }) === 403, 'POST: 403');
  const upgrade = { Host: host, Cookie: cookie, Connection: 'Upgrade', Upgrade: 'websocket',
    'Sec-WebSocket-Version': '13', 'Sec-WebSocket-Key': 'dGhlIHNhbXBsZSBub25jZQ==' };
  check(await status(`${origin}/ws`, { ...upgrade, Origin: 'http://attacker.example' }) === 403,
    'an upgrade from a foreign Origin: 403');
  check(await status(`${origin}/ws`, { ...upgrade, Origin: origin }) === 101, 'the upgrade from the page\'s own Origin: 101');
  const closedOnOversize = await second.evaluate(() => new Promise((resolve) => {
    const ws = new WebSocket(`ws://${location.host}/ws`);
    ws.onopen = () => ws.send('x'.repeat(64 * 1024 + 1));
    ws.onclose = () => resolve(true);
    setTimeout(() => resolve(false), 5000);
  }));
  check(closedOnOversize, 'an oversized message closes the socket');
  check(errors.length === 0, `the page logged no errors ${errors.join('; ')}`);

  // File, Exit ends the program; the page says so instead of reconnecting.
  const exited = new Promise((resolve) => child.once('exit', (code) => resolve(code)));
  await second.keyboard.press('Alt+f');
  await second.getByRole('menu', { name: 'File' }).waitFor({ state: 'attached', timeout: 5000 });
  await second.keyboard.press('x');
  check(await waitForText(second.locator('#notice-text'), 'Zantrel has ended'), 'the page shows the program has ended');
  const code = await Promise.race([exited, new Promise((r) => setTimeout(() => r('still running'), 10000))]);
  check(code === 0, `File, Exit ends the program cleanly (${code})`);
}

main().then(async () => {
  if (browser) await browser.close();
  await cleanUp();
  process.exit(0);
}, async (error) => {
  if (!(error instanceof Skipped)) console.error(error.message);
  if (browser) await browser.close().catch(() => {});
  await cleanUp();
  process.exit(error instanceof Skipped ? SKIP : 1);
});
