// Prints the text of every page of a PDF as pdf.js reads it.
const pdfjs = require(process.env.PDFJS || '/usr/share/nodejs/pdfjs-dist/build/pdf.js');
const fs = require('fs');
(async () => {
  const data = new Uint8Array(fs.readFileSync(process.argv[2]));
  const doc = await pdfjs.getDocument({data, disableFontFace: true, verbosity: 0}).promise;
  const last = Math.min(doc.numPages, Number(process.argv[3] || doc.numPages));
  for (let p = 1; p <= last; ++p) {
    const page = await doc.getPage(p);
    const text = await page.getTextContent();
    process.stdout.write(text.items.map(i => i.str).join('\n') + '\n');
  }
})().catch(e => { console.error(String(e)); process.exit(1); });
