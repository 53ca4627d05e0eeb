#!/usr/bin/perl
# Reads one METAR or SPECI a line and prints what Geo::METAR makes of it:
# wind direction|speed in knots|gust|temperature C|dew point C|altimeter inHg
use strict;
use warnings;
use Geo::METAR;

while (my $line = <STDIN>) {
  chomp $line;
  my $m = Geo::METAR->new;
  $m->metar($line);
  print join("|", map { defined $_ ? $_ : "" }
    $m->WIND_DIR_DEG, $m->WIND_KTS, $m->WIND_GUST_KTS, $m->TEMP_C, $m->DEW_C, $m->ALT), "\n";
}
