#!/bin/sh
# Makes a real print queue for the printing test: starts a CUPS scheduler if none runs and adds
# the CUPS-PDF queue VantrelPDF, which writes each job as a PDF into the user's ~/PDF folder.
# Exits 0 when the queue is ready; otherwise prints why and exits 1.
set -u
queue=VantrelPDF

running() { lpstat -r 2>/dev/null | grep -q "scheduler is running"; }

if ! command -v lpstat >/dev/null 2>&1 || [ ! -x /usr/sbin/cupsd ]; then
    echo "CUPS is not installed"; exit 1
fi
if ! running; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "no CUPS scheduler runs, and starting one needs root"; exit 1
    fi
    /usr/sbin/cupsd || { echo "cupsd did not start"; exit 1; }
    for _ in $(seq 50); do running && break; sleep 0.1; done
    running || { echo "the CUPS scheduler did not come up"; exit 1; }
fi
if ! lpstat -p "$queue" >/dev/null 2>&1; then
    ppd=$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF_noopt.ppd/ {print $1; exit}')
    [ -n "$ppd" ] || { echo "the CUPS-PDF driver is not installed"; exit 1; }
    lpadmin -p "$queue" -E -v cups-pdf:/ -m "$ppd" 2>/dev/null ||
        { echo "could not add the queue $queue (lpadmin needs root)"; exit 1; }
fi
cupsenable "$queue" 2>/dev/null
cupsaccept "$queue" 2>/dev/null
lpstat -p "$queue" | grep -q enabled || { echo "the queue $queue is not enabled"; exit 1; }
exit 0
