#!/usr/bin/env bash
# Starts cupsd and makes the queues the printing tests use, as root, named
# for this run (two runs on one machine must not re-point each other's
# queues):
#   orvaks-pdf-RUN  a PDF printer writing to $dir/pdf/out.pdf (Qt's text kept);
#   orvaks-raw-RUN  a raw queue whose backend copies each job's bytes to
#                   $dir/raw/job-<id>;
#   orvaks-stopped-RUN  the same, stopped.
# Prints the environment the tests read ("export ..."); prints nothing and
# exits 0 when cupsd cannot run here, so those tests skip and say why.
#   cups-queues.sh DIR          makes the queues
#   cups-queues.sh --remove RUN removes the queues of a run
set -uo pipefail
if [ "${1:-}" = "--remove" ]; then
    for q in pdf raw stopped; do lpadmin -x "orvaks-$q-$2" >/dev/null 2>&1; done
    exit 0
fi
dir=${1:-/tmp/orvaks-cups}
run=${ORVAKS_CUPS_RUN:-$$}
[ "$(id -u)" -eq 0 ] || exit 0
command -v cupsd >/dev/null && command -v lpadmin >/dev/null || exit 0
mkdir -p "$dir/pdf" "$dir/raw"
chmod 777 "$dir" "$dir/pdf" "$dir/raw"
conf=/etc/cups/cups-files.conf
grep -q '^FileDevice Yes' "$conf" 2>/dev/null || echo 'FileDevice Yes' >> "$conf"
backend=/usr/lib/cups/backend/orvakscopy
cat > "$backend" <<'SH'
#!/bin/sh
# orvakscopy:/FOLDER — copies the job's bytes unchanged to FOLDER/job-<id>.
[ $# -eq 0 ] && { echo 'direct orvakscopy "Unknown" "ORVAKS test copy"'; exit 0; }
out="${DEVICE_URI#orvakscopy:}/job-$1"
if [ -n "$6" ]; then cat "$6" > "$out.tmp"; else cat > "$out.tmp"; fi
mv "$out.tmp" "$out"
SH
chown root:root "$backend"
chmod 0700 "$backend"
if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    cupsd || exit 0
    for _ in $(seq 50); do
        lpstat -r 2>/dev/null | grep -q 'is running' && break
        sleep 0.1
    done
fi
lpstat -r 2>/dev/null | grep -q 'is running' || exit 0
lpadmin -p "orvaks-pdf-$run" -E -v "file://$dir/pdf/out.pdf" \
    -m lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd >/dev/null 2>&1 || exit 0
lpadmin -p "orvaks-raw-$run" -E -v "orvakscopy:$dir/raw" >/dev/null 2>&1 || exit 0
# A queue that is there but stopped.
lpadmin -p "orvaks-stopped-$run" -v "orvakscopy:$dir/raw" >/dev/null 2>&1 || exit 0
cupsdisable "orvaks-stopped-$run" >/dev/null 2>&1 || exit 0
echo "export ORVAKS_PDF_QUEUE=orvaks-pdf-$run"
echo "export ORVAKS_PDF_OUT=$dir/pdf/out.pdf"
echo "export ORVAKS_RAW_QUEUE=orvaks-raw-$run"
echo "export ORVAKS_RAW_DIR=$dir/raw"
echo "export ORVAKS_STOPPED_QUEUE=orvaks-stopped-$run"
echo "export ORVAKS_CUPS_RUN=$run"
