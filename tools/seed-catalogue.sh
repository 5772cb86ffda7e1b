#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# ./run's first step on a catalogue folder: a newcomer starts with the
# delivered catalogue and nationality list, and the record editor finds the
# list in the program's folder. A file already there may hold the person's own
# work and is never replaced.
#   tools/seed-catalogue.sh DELIVERED_FOLDER CATALOGUE_FOLDER PROGRAM_FOLDER
set -eu
delivered_folder=$1 catalogue=$2 program_folder=$3

. "$(dirname "$0")/../packaging/seed-function.sh"

mkdir -p "$catalogue"
seed "$delivered_folder/database.db" "$catalogue/database.db"
seed "$delivered_folder/diaspor.txt" "$catalogue/diaspor.txt"
seed "$delivered_folder/diaspor.txt" "$program_folder/diaspor.txt"
