// Where the tests find the built site, the desktop replay tool and the pack.
// Each can be moved by an environment variable (make test-web sets them).
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const SITE = path.resolve(process.env.OLVEND_SITE || path.join(ROOT, 'build-web/site'));
export const REPLAY = path.resolve(process.env.OLVEND_REPLAY || path.join(ROOT, 'build/tools/olvend-replay'));
export const ASSETS = path.join(ROOT, 'assets');
export const SCRIPTS = path.join(ROOT, 'tests/scripts');
// Pictures a failing comparison leaves behind, to be looked at.
export const ARTIFACTS = path.resolve(process.env.OLVEND_WEB_ARTIFACTS || path.join(ROOT, 'build-web/test-artifacts'));
export const CHROMIUM = process.env.OLVEND_CHROMIUM || '/usr/bin/chromium';
export const FIREFOX = process.env.OLVEND_FIREFOX || '/usr/bin/firefox-esr';
// WebKitGTK's driver and the browser it drives (webkit2gtk-driver, libwebkit2gtk-4.1-0).
export const WEBKIT_DRIVER = process.env.OLVEND_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
export const MINIBROWSER = process.env.OLVEND_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
